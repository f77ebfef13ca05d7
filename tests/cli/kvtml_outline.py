#!/usr/bin/env python3
"""A second, independent reader of KVTML 2.0 files (Python's expat-based ElementTree).

Checks a file against the structure KDE's vocabulary documents follow and prints its outline,
one line each, so a test can compare it with what was exported:
    lesson<TAB>NAME<TAB>ENTRY COUNT<TAB>MARKED COUNT
    SERIAL<TAB>WORD<TAB>PRONUNCIATION<TAB>DEFINITION<TAB>new|-
A marked word is marked twice: <inquery>true</inquery> and a place in the lesson's sub-lesson
"生词"; the serial is the entry id and the word's comment "序号 N".
Exits 1 with a message on the first rule the file breaks.
"""
import sys
import xml.etree.ElementTree as ET

# Children of <kvtml> in the order the format fixes; all but information, identifiers and entries
# are optional.
ROOT_ORDER = ["information", "identifiers", "wordtypedefinitions", "usages", "entries", "tenses",
              "lessons", "wordtypes", "leitnerboxes"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main(path):
    root = ET.parse(path).getroot()
    if root.tag != "kvtml" or root.get("version") != "2.0":
        fail("root is not <kvtml version=\"2.0\">")
    tags = [child.tag for child in root]
    if [t for t in ROOT_ORDER if t in tags] != tags or len(set(tags)) != len(tags):
        fail("root children out of order or repeated: %s" % tags)
    for required in ("information", "identifiers", "entries"):
        if required not in tags:
            fail("no <%s>" % required)
    if root.find("information/title") is None:
        fail("<information> has no <title>")

    languages = {}
    for identifier in root.find("identifiers"):
        ident = identifier.get("id")
        if identifier.tag != "identifier" or ident is None or ident in languages:
            fail("bad or repeated identifier %s" % ident)
        if identifier.find("locale") is None:
            fail("identifier %s has no <locale>" % ident)
        languages[ident] = identifier.findtext("locale")
    english = [i for i, locale in languages.items() if locale == "en"]
    chinese = [i for i, locale in languages.items() if locale == "zh_CN"]
    if len(english) != 1 or len(chinese) != 1:
        fail("expected one en and one zh_CN identifier, found %s" % languages)

    entries = {}
    lines = []
    for entry in root.find("entries"):
        eid = entry.get("id")
        if entry.tag != "entry" or eid is None or eid in entries:
            fail("bad or repeated entry %s" % eid)
        entries[eid] = entry
        translations = {}
        for translation in entry.findall("translation"):
            tid = translation.get("id")
            if tid not in languages or tid in translations:
                fail("entry %s: translation for unknown or repeated identifier %s" % (eid, tid))
            if len(translation) == 0 or translation[0].tag != "text":
                fail("entry %s: translation %s does not begin with <text>" % (eid, tid))
            translations[tid] = translation
        if english[0] not in translations:
            fail("entry %s has no English translation" % eid)
        word = translations[english[0]]
        definition = translations.get(chinese[0])
        new = entry.findtext("inquery") == "true"
        if word.findtext("comment") != "序号 %s" % eid:
            fail("entry %s: the word's comment is %r, not its serial" % (eid, word.findtext("comment")))
        lines.append("\t".join([eid, word.findtext("text") or "", word.findtext("pronunciation") or "",
                                "" if definition is None else definition.findtext("text") or "",
                                "new" if new else "-"]))

    lessons = root.find("lessons")
    containers = [] if lessons is None else list(lessons)
    if len(containers) != 1 or containers[0].tag != "container":
        fail("expected one lesson container")
    lesson = containers[0]
    members = [e.get("id") for e in lesson.iter("entry")]
    if sorted(members) != sorted(entries) or len(set(members)) != len(members):
        fail("the lesson does not hold every entry once")
    marks = [c for c in lesson.findall("container") if c.findtext("name") == "生词"]
    marked = [] if not marks else [e.get("id") for e in marks[0].iter("entry")]
    inquery = [i for i, e in entries.items() if e.findtext("inquery") == "true"]
    if len(marks) > 1 or sorted(marked) != sorted(inquery):
        fail("the lesson 生词 holds %s, the marked entries are %s" % (marked, inquery))
    print("lesson\t%s\t%d\t%d" % (lesson.findtext("name"), len(members), len(marked)))
    for line in lines:
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])
