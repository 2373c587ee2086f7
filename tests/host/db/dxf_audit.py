"""Opens a DXF file with ezdxf, audits it and compares it with what the drawing held.

usage: dxf_audit.py FILE.dxf EXPECTED.json
EXPECTED holds any of: "modelspace" and "paperspace" (lists of entity types in order),
"layers" (names that must be there), "blocks" ({name: [entity types]}), "attribs" ({tag: text}).
Prints what differs and exits 1 on any error or difference.
"""
import json
import sys

import ezdxf


def main(path, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        want = json.load(f)
    doc = ezdxf.readfile(path)
    problems = []
    auditor = doc.audit()
    problems += ["audit error: %s" % e.message for e in auditor.errors]
    problems += ["audit fix: %s" % e.message for e in auditor.fixes]

    def types(layout):
        return [e.dxftype() for e in layout]

    if "modelspace" in want and types(doc.modelspace()) != want["modelspace"]:
        problems.append("model space %s, want %s" % (types(doc.modelspace()), want["modelspace"]))
    if "paperspace" in want:
        got = types(doc.layout())
        if got != want["paperspace"]:
            problems.append("paper space %s, want %s" % (got, want["paperspace"]))
    layers = {l.dxf.name.upper(): l for l in doc.layers}
    for name in want.get("layers", []):
        if name.upper() not in layers:
            problems.append("layer %s missing" % name)
    for name, ents in want.get("blocks", {}).items():
        if name not in doc.blocks:
            problems.append("block %s missing" % name)
        elif types(doc.blocks[name]) != ents:
            problems.append("block %s holds %s, want %s" % (name, types(doc.blocks[name]), ents))
    if "attribs" in want:
        got = {}
        for ref in doc.modelspace().query("INSERT"):
            for a in ref.attribs:
                got[a.dxf.tag] = a.dxf.text
        if got != want["attribs"]:
            problems.append("attributes %s, want %s" % (got, want["attribs"]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
