"""Opens a DXF file with ezdxf, audits it and compares it with what the drawing held.

usage: dxf_audit.py FILE.dxf EXPECTED.json
EXPECTED holds any of: "modelspace" and "paperspace" (lists of entity types in order),
"layers" (names that must be there), "blocks" ({name: [entity types]}), "attribs" ({tag: text}),
"viewports" ({block name, "" for the paper space: [{attribute: value}]} for its VIEWPORT entities in
order; "frozen" is the layer names of the host's "KOVA" extended data, "xdata_twist" the twist angle
in it), "linetype_records" (names the file itself must hold as LTYPE records: a reader adds some
that are missing on its own, so these are looked up in the file's text).
Prints what differs and exits 1 on any error or difference.
"""
import json
import sys

import ezdxf


def viewport_facts(vp, keys):
    facts = {}
    for k in keys:
        if k == "frozen":
            xd = vp.get_xdata("KOVA") if vp.has_xdata("KOVA") else []
            facts[k] = [v for c, v in xd if c == 1003]
        elif k == "xdata_twist":
            xd = vp.get_xdata("KOVA") if vp.has_xdata("KOVA") else []
            reals = [v for c, v in xd if c == 1040]
            facts[k] = reals[0] if reals else None
        else:
            v = vp.dxf.get(k)
            facts[k] = list(v) if isinstance(v, (tuple, list)) or hasattr(v, "x") else v
    return facts


def same(got, want):
    def close(a, b):
        if isinstance(b, list):
            return isinstance(a, list) and len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
        if isinstance(b, (int, float)) and not isinstance(b, bool):
            return isinstance(a, (int, float)) and abs(a - b) <= 1e-9 * max(1.0, abs(b))
        return a == b

    return all(close(got.get(k), v) for k, v in want.items())


def linetype_records(path):
    """Names of the LTYPE records in the file's TABLES section, as written."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [l.strip() for l in f]
    pairs = list(zip(lines[0::2], lines[1::2]))
    names, in_table, in_record = [], False, False
    for code, value in pairs:
        if code == "0":
            in_record = in_table and value == "LTYPE"
            if value == "TABLE":
                in_table = False
            elif value == "ENDTAB":
                in_table = False
        elif code == "2" and not in_record and value == "LTYPE":
            in_table = True
        elif code == "2" and in_record:
            names.append(value)
            in_record = False
    return names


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
    if "linetype_records" in want:
        got = [n.upper() for n in linetype_records(path)]
        for name in want["linetype_records"]:
            if name.upper() not in got:
                problems.append("linetype record %s missing from %s" % (name, got))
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
    for name, vps in want.get("viewports", {}).items():
        space = doc.layout() if name == "" else doc.blocks.get(name)
        got = list(space.query("VIEWPORT")) if space else []
        got = [viewport_facts(e, w.keys()) for e, w in zip(got, vps)] if len(got) == len(vps) else got
        if len(got) != len(vps) or not all(same(g, w) for g, w in zip(got, vps)):
            problems.append("viewports of %r are %s, want %s" % (name, got, vps))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
