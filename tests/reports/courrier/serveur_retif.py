#!/usr/bin/python3
"""A misbehaving SMTP server for the mail tests: listens on 127.0.0.1 on a free
port, writes the port into a file once it accepts, and behaves as its mode says:
"muet" accepts and never greets; "enveloppe" takes the sender, then never
answers the recipient; "bloque" holds the dialogue up to the end of the message
body, then never answers; "refus" greets with 554; "quit" takes every mail
(noting each in a file "mailNN" of the folder) and never answers QUIT; "salue"
greets, then never answers; "alterne" behaves as "salue" on its first connection,
its third, and so on, and takes the mail of the others as "quit" does, answering
their QUIT. Stops when its standard input closes or after two minutes."""
import os
import socket
import sys
import threading


def servir(conn, mode, noter, rang):
    if mode == "alterne":
        mode = "salue" if rang % 2 == 1 else "prend"
    conn.settimeout(120)
    f = conn.makefile("rb")

    def dire(texte):
        conn.sendall((texte + "\r\n").encode())

    try:
        if mode == "muet":
            f.read()  # until the client gives up
            return
        dire("554 pas de service ici" if mode == "refus" else "220 retif ESMTP")
        for ligne in f:
            commande = ligne.strip().upper()
            if mode == "salue":
                f.read()  # no reply ever comes after the greeting
                return
            if mode == "refus":
                dire("221 au revoir" if commande.startswith(b"QUIT") else "503 pas de service")
            elif commande.startswith((b"EHLO", b"HELO")):
                dire("250 retif")
            elif commande.startswith(b"RCPT") and mode == "enveloppe":
                f.read()  # its reply never comes
                return
            elif commande.startswith((b"MAIL", b"RCPT")):
                dire("250 OK")
            elif commande == b"DATA":
                dire("354 suite")
                for corps in f:
                    if corps in (b".\r\n", b".\n"):
                        break
                if mode in ("quit", "prend"):
                    noter()
                    dire("250 pris")
                    continue
                f.read()  # the body is taken; its reply never comes
                return
            elif commande.startswith(b"QUIT") and mode == "quit":
                f.read()  # its reply never comes
                return
            elif commande.startswith(b"QUIT"):
                dire("221 au revoir")
                return
            else:
                dire("502 inconnu")
    except OSError:
        pass
    finally:
        conn.close()


def main():
    fichier_port, dossier, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    verrou = threading.Lock()
    pris = [0]

    def noter():
        with verrou:
            pris[0] += 1
            open(os.path.join(dossier, "mail%02d" % pris[0]), "w").close()

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)

    def accepter():
        rang = 0
        while True:
            conn, _ = s.accept()
            rang += 1
            threading.Thread(target=servir, args=(conn, mode, noter, rang), daemon=True).start()

    threading.Thread(target=accepter, daemon=True).start()
    with open(fichier_port + ".tmp", "w") as f:
        f.write(str(s.getsockname()[1]))
    os.rename(fichier_port + ".tmp", fichier_port)
    fin = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), fin.set()), daemon=True).start()
    fin.wait(120)


main()
