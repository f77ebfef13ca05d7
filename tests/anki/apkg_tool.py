#!/usr/bin/env python3
"""Reads and writes Anki packages apart from the program, with Python's zipfile and sqlite3.

  apkg_tool.py inspect DECK.apkg [MEDIA_DIR]  prints the package as JSON; with MEDIA_DIR the
                                              media are saved there and checked with mpg123 -t
  apkg_tool.py build DECKS.json OUT.apkg       a package from a description (see build())
  apkg_tool.py convert IN.apkg OUT.apkg FORM  repacks a legacy package as FORM: anki2, anki21
                                              (legacy schema beside an old-form stub) or anki21b
                                              (current schema, zstd-compressed by `zstd`)
"""
import hashlib
import html
import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import zipfile

# Anki's legacy schema (11) and the steps to its current one (18), as Anki's source has them.
SCHEMA11 = """
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL,
  ord integer NOT NULL, mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL,
  queue integer NOT NULL, due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL,
  reps integer NOT NULL, lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL,
  odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL,
  ease integer NOT NULL, ivl integer NOT NULL, lastIvl integer NOT NULL,
  factor integer NOT NULL, time integer NOT NULL, type integer NOT NULL);
CREATE TABLE graves (usn integer NOT NULL, oid integer NOT NULL, type integer NOT NULL);
"""
UPGRADE_TO_18 = """
CREATE TABLE deck_config (id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE config (KEY text NOT NULL PRIMARY KEY, usn integer NOT NULL,
  mtime_secs integer NOT NULL, val blob NOT NULL) without rowid;
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL,
  name text NOT NULL COLLATE unicase, config blob NOT NULL, PRIMARY KEY (ntid, ord)) without rowid;
CREATE TABLE templates (ntid integer NOT NULL, ord integer NOT NULL,
  name text NOT NULL COLLATE unicase, mtime_secs integer NOT NULL, usn integer NOT NULL,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) without rowid;
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE decks (id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, common blob NOT NULL, kind blob NOT NULL);
CREATE TABLE tags (tag text NOT NULL PRIMARY KEY COLLATE unicase, usn integer NOT NULL,
  collapsed boolean NOT NULL, config blob NULL) without rowid;
"""


def unicase(a, b):
    a, b = a.casefold(), b.casefold()
    return (a > b) - (a < b)


def connect(path):
    db = sqlite3.connect(path)
    db.create_collation("unicase", unicase)
    return db


def strip_html(text):
    text = re.sub(r"\[sound:[^\]]*\]", "", text)
    return html.unescape(re.sub(r"<[^>]*>", "", text))


def inspect(package, media_dir=None):
    out = {}
    with zipfile.ZipFile(package) as z:
        out["entries"] = sorted(z.namelist())
        media = json.loads(z.read("media").decode("utf-8"))
        out["media"] = media
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "collection.anki2")
            with open(path, "wb") as f:
                f.write(z.read("collection.anki2"))
            db = connect(path)
            out["integrity"] = db.execute("PRAGMA integrity_check").fetchone()[0]
            crt, ver, conf, models, decks, dconf = db.execute(
                "SELECT crt, ver, conf, models, decks, dconf FROM col").fetchone()
            out["ver"] = ver
            out["conf"] = json.loads(conf)
            out["dconf"] = json.loads(dconf)
            out["models"] = json.loads(models)
            out["decks"] = {k: v["name"] for k, v in json.loads(decks).items()}
            out["notes"] = []
            for nid, guid, mid, mod, tags, flds, sfld, csum in db.execute(
                    "SELECT id, guid, mid, mod, tags, flds, sfld, csum FROM notes ORDER BY id"):
                fields = flds.split("\x1f")
                first = strip_html(fields[0])
                expected = int(hashlib.sha1(first.encode("utf-8")).hexdigest()[:8], 16)
                out["notes"].append({"id": nid, "guid": guid, "mid": mid, "mod": mod,
                                     "tags": tags.split(), "fields": fields,
                                     "sfld": str(sfld), "csum_ok": csum == expected})
            out["cards"] = [dict(zip(("id", "nid", "did", "ord", "type", "queue", "due"), row))
                            for row in db.execute("SELECT id, nid, did, ord, type, queue, due "
                                                  "FROM cards ORDER BY due, ord")]
            db.close()
        if media_dir is not None:
            out["decoded"] = {}
            for entry, name in media.items():
                target = os.path.join(media_dir, name)
                with open(target, "wb") as f:
                    f.write(z.read(entry))
                run = subprocess.run(["mpg123", "-q", "-t", target], capture_output=True)
                out["decoded"][name] = {"status": run.returncode, "bytes": os.path.getsize(target),
                                        "errors": run.stderr.decode("utf-8", "replace")}
    json.dump(out, sys.stdout, ensure_ascii=False)


def legacy_collection(path, description):
    """A schema-11 collection: description has note_types [{id, name, fields}], decks [{id, name}],
    notes [{id, type, fields, tags, decks}] (one card per listed deck)."""
    db = connect(path)
    db.executescript(SCHEMA11)
    models = {str(t["id"]): {
        "id": t["id"], "name": t["name"], "type": 0, "mod": 0, "usn": 0, "sortf": 0,
        "did": None, "css": "", "req": [[0, "any", [0]]],
        "tmpls": [{"name": "Card 1", "ord": 0, "qfmt": "{{%s}}" % t["fields"][0],
                   "afmt": "{{FrontSide}}"}],
        "flds": [{"name": n, "ord": i, "sticky": False, "rtl": False, "font": "Arial",
                  "size": 20} for i, n in enumerate(t["fields"])]} for t in description["note_types"]}
    decks = {str(d["id"]): {"id": d["id"], "name": d["name"], "mod": 0, "usn": 0, "dyn": 0,
                            "conf": 1, "collapsed": False, "desc": "", "lrnToday": [0, 0],
                            "revToday": [0, 0], "newToday": [0, 0], "timeToday": [0, 0]}
             for d in description["decks"]}
    db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
               (json.dumps(models), json.dumps(decks)))
    card = 1
    for n in description["notes"]:
        db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, ?, ?, ?, 0, 0, '')",
                   (n["id"], "g%d" % n["id"], n["type"], " %s " % n.get("tags", ""),
                    "\x1f".join(n["fields"]), strip_html(n["fields"][0])))
        for position, did in enumerate(n["decks"]):
            db.execute("INSERT INTO cards VALUES (?, ?, ?, ?, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0,"
                       " 0, '')", (card, n["id"], did, position, card))
            card += 1
    db.commit()
    db.close()


def upgrade_to_18(path):
    """What Anki does to a legacy collection when it opens one, as far as a reader sees it."""
    db = connect(path)
    db.executescript(UPGRADE_TO_18)
    models, decks = db.execute("SELECT models, decks FROM col").fetchone()
    for ntid, nt in json.loads(models).items():
        db.execute("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", (int(ntid), nt["name"]))
        for field in nt["flds"]:
            db.execute("INSERT INTO fields VALUES (?, ?, ?, x'')",
                       (int(ntid), field["ord"], field["name"]))
        for tmpl in nt["tmpls"]:
            db.execute("INSERT INTO templates VALUES (?, ?, ?, 0, 0, x'')",
                       (int(ntid), tmpl["ord"], tmpl["name"]))
    for did, deck in json.loads(decks).items():
        db.execute("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')",
                   (int(did), deck["name"].replace("::", "\x1f")))
    db.execute("UPDATE col SET ver = 18, models = '', decks = '', dconf = ''")
    db.commit()
    db.close()


def stub_collection(path):
    """The old-form collection newer packages carry for old programs: one note asking to update."""
    legacy_collection(path, {"note_types": [{"id": 1, "name": "Basic", "fields": ["Front", "Back"]}],
                             "decks": [{"id": 1, "name": "Default"}],
                             "notes": [{"id": 1, "type": 1, "decks": [1],
                                        "fields": ["Please update to the latest Anki version", ""]}]})


def write_package(out, collection_path, form, media=b"{}"):
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        if form == "anki2":
            z.write(collection_path, "collection.anki2")
            z.writestr("media", media)
            return
        stub = os.path.join(tmp, "stub.anki2")
        stub_collection(stub)
        z.write(stub, "collection.anki2")
        if form == "anki21":
            z.write(collection_path, "collection.anki21")
            z.writestr("media", media)
            return
        upgrade_to_18(collection_path)
        packed = os.path.join(tmp, "collection.anki21b")
        subprocess.run(["zstd", "-q", "-f", collection_path, "-o", packed], check=True)
        z.write(packed, "collection.anki21b", zipfile.ZIP_STORED)
        # PackageMetadata{version: LATEST} and an empty media list, zstd-compressed.
        z.writestr("meta", b"\x08\x03")
        empty = os.path.join(tmp, "media")
        open(empty, "wb").close()
        subprocess.run(["zstd", "-q", "-f", empty, "-o", empty + ".zst"], check=True)
        z.write(empty + ".zst", "media")


def build(description_path, out):
    with open(description_path, encoding="utf-8") as f:
        description = json.load(f)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "collection")
        legacy_collection(path, description)
        write_package(out, path, description.get("form", "anki2"))


def convert(package, out, form):
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(package) as z:
        path = os.path.join(tmp, "collection")
        with open(path, "wb") as f:
            f.write(z.read("collection.anki2"))
        write_package(out, path, form)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "inspect":
        inspect(*args)
    elif command == "build":
        build(*args)
    elif command == "convert":
        convert(*args)
    else:
        sys.exit("unknown command " + command)
