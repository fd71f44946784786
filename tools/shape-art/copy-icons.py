#!/usr/bin/env python3
"""Copies the icon-set drawings that data/shapes/shapes.txt names ("mdi/NAME.svg", "fa/NAME.svg")
from unpacked npm packages into data/shapes/, with each package's licence, and drops copies that
the index no longer names. The build never needs the packages: only the copies are committed.

    npm pack @mdi/svg @fortawesome/fontawesome-free   # in a scratch folder, then unpack both
    copy-icons.py MDI_PACKAGE_DIR FONTAWESOME_PACKAGE_DIR

It refuses what the shape library can't hold faithfully or must not hold: brand and logo icons,
drawings that fill by the even-odd rule or move their paths with transforms, and a second item
of a name already in the index (templates name their shapes)."""

import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHAPES = os.path.normpath(os.path.join(HERE, "..", "..", "data", "shapes"))


def main(mdi, fa):
    sets = {
        "mdi": (os.path.join(mdi, "svg"), os.path.join(mdi, "LICENSE")),
        "fa": (os.path.join(fa, "svgs", "solid"), os.path.join(fa, "LICENSE.txt")),
    }
    brands = {i["name"] for i in json.load(open(os.path.join(mdi, "meta.json"))) if "Brand / Logo" in i["tags"]}
    wanted = {k: set() for k in sets}
    names = {}
    problems = []
    for no, line in enumerate(open(os.path.join(SHAPES, "shapes.txt")), 1):
        line = line.split(" like ")[0].strip()
        if not line or line.startswith("#") or line.startswith("category "):
            continue
        name = os.path.splitext(os.path.basename(line))[0]
        if name in names:
            problems.append("line %d: '%s' is already item '%s' (line %d)" % (no, line, name, names[name]))
        names[name] = no
        kind = line.split("/")[0]
        if kind not in sets:
            continue
        src = os.path.join(sets[kind][0], os.path.basename(line))
        if not os.path.exists(src):
            problems.append("line %d: no %s" % (no, src))
            continue
        text = open(src).read()
        if kind == "mdi" and name in brands:
            problems.append("line %d: %s is a brand icon" % (no, line))
        if re.search(r"evenodd|transform=", text):
            problems.append("line %d: %s uses even-odd filling or a transform" % (no, line))
        wanted[kind].add(os.path.basename(line))
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    for kind, (folder, licence) in sets.items():
        dest = os.path.join(SHAPES, kind)
        os.makedirs(dest, exist_ok=True)
        for old in os.listdir(dest):
            if old.endswith(".svg") and old not in wanted[kind]:
                os.remove(os.path.join(dest, old))
        for f in sorted(wanted[kind]):
            shutil.copyfile(os.path.join(folder, f), os.path.join(dest, f))
        shutil.copyfile(licence, os.path.join(dest, "LICENSE"))
        print("%s: %d drawings" % (kind, len(wanted[kind])))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
