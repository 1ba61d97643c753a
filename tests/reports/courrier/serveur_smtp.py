#!/usr/bin/python3
"""A local SMTP server for the mail tests: listens on 127.0.0.1 on a free port,
writes the port into a file once it accepts, stores each mail (envelope and
bytes) in a folder, refuses recipients whose address begins with "refus", and
stops when its standard input closes or after two minutes."""
import json
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller


class Boite:
    def __init__(self, dossier):
        self.dossier = dossier
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refus"):
            return "550 destinataire refuse"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.dossier, "mail%02d" % self.n)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
        return "250 OK"


def main():
    fichier_port, dossier = sys.argv[1], sys.argv[2]
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    c = Controller(Boite(dossier), hostname="127.0.0.1", port=port)
    c.start()
    with open(fichier_port + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(fichier_port + ".tmp", fichier_port)
    fin = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), fin.set()), daemon=True).start()
    fin.wait(120)
    c.stop()


main()
