"""Writes animation controllers and clips the way the content folder keeps them."""
import json
import os


def write(path, data, compact_lists=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compact_lists:
        # One curve a line keeps the clips readable and their diffs small.
        lines = ["{", '  "loop": %s,' % json.dumps(data["loop"]), '  "length": %s,' % json.dumps(data["length"]),
                 '  "curves": [']
        lines += ["    " + json.dumps(c, separators=(",", ":")) + ("," if i + 1 < len(data["curves"]) else "")
                  for i, c in enumerate(data["curves"])]
        lines += ["  ],", '  "events": ' + json.dumps(data["events"]), "}"]
        text = "\n".join(lines) + "\n"
    else:
        text = json.dumps(data, indent=1) + "\n"
    with open(path, "w") as f:
        f.write(text)
