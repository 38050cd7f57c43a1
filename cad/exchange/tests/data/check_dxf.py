"""Reads each DXF file given with ezdxf and audits it.

Arguments: pairs of a path and the model-space entity counts it must hold,
as KIND=n,KIND=n. Every block is read directly (its entities listed, not
expanded), and every INSERT must name a block the file defines. Exit 0 when
every file reads, audits without errors or fixes and holds what it should;
1 with the reason otherwise.
"""
import sys

import ezdxf


def main(args):
    for path, expected in zip(args[0::2], args[1::2]):
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors or auditor.has_fixes:
            print(f"{path}: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes")
            for entry in list(auditor.errors) + list(auditor.fixes):
                print(f"  {entry.message}")
            return 1
        counts = {}
        for e in doc.modelspace():
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        for pair in expected.split(","):
            kind, number = pair.split("=")
            if counts.get(kind, 0) != int(number):
                print(f"{path}: {counts.get(kind, 0)} {kind}, expected {number}; all: {counts}")
                return 1
        names = {b.name for b in doc.blocks}
        for block in doc.blocks:
            for e in block:
                if e.dxftype() == "INSERT" and e.dxf.name not in names:
                    print(f"{path}: block {block.name} inserts the unknown block {e.dxf.name}")
                    return 1
        for e in doc.modelspace():
            if e.dxftype() == "INSERT" and e.dxf.name not in names:
                print(f"{path}: the unknown block {e.dxf.name} is inserted")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
