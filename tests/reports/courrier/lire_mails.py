#!/usr/bin/python3
"""Reads the mails stored by serveur_smtp.py with Python's own MIME parser and
prints what the tests check, one fact a line (UTF-8); writes each part's decoded
bytes beside the mail as mailNN.partK."""
import email
import email.policy
import glob
import json
import os
import sys
from email.header import decode_header, make_header

dossier = sys.argv[1]
for eml in sorted(glob.glob(os.path.join(dossier, "mail*.eml"))):
    base = eml[:-4]
    with open(base + ".json") as f:
        env = json.load(f)
    with open(eml, "rb") as f:
        m = email.message_from_binary_file(f, policy=email.policy.compat32)
    print("MAIL " + os.path.basename(base))
    print("enveloppe " + env["from"] + " -> " + ",".join(env["to"]))
    for h in ("From", "To", "Subject"):
        print(h + ": " + str(make_header(decode_header(m.get(h, "")))))
    for nom, adresse in email.utils.getaddresses(m.get_all("To", [])):
        print("destinataire " + str(make_header(decode_header(nom))) + " <" + adresse + ">")
    print("type " + m.get_content_type())
    k = 0
    for part in m.walk():
        if part.is_multipart():
            continue
        k += 1
        data = part.get_payload(decode=True) or b""
        with open("%s.part%d" % (base, k), "wb") as f:
            f.write(data)
        disp = part.get("Content-Disposition", "").split(";")[0].strip()
        print("partie %d %s %s %s" % (k, part.get_content_type(), disp or "-", part.get_filename() or "-"))
