"""Names field evaluators of the add-on in a morvik registry file, as the add-on's installation
does: the values of the key "FieldEvaluators" under the module's machine key.

usage: field_evaluators.py REGISTRY_JSON EVALUATOR...
"""
import json
import os
import sys

if len(sys.argv) < 3:
    sys.exit(__doc__)
path = sys.argv[1]
if os.path.exists(path):
    with open(path) as f:
        registry = json.load(f)
else:
    registry = {"format": "morvik-registry", "version": 1}
key = registry.setdefault("HKEY_LOCAL_MACHINE", {"values": [], "keys": {}})
for name in ("Software", "Morvik", "OXA", "OxaCore70", "FieldEvaluators"):
    key = key.setdefault("keys", {}).setdefault(name, {"values": [], "keys": {}})
key["values"] = [{"name": "Samples", "type": 1, "data": " ".join(sys.argv[2:])}]
os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
with open(path, "w") as f:
    json.dump(registry, f, indent=1)
