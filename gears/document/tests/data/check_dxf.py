"""Reads each DXF file given with ezdxf and audits it.

Arguments: pairs of a path and the number of LINE and ARC entities it must
hold (in the model space of a complete drawing, in the one block of a block
export). Exit 0 when every file reads, audits without errors or fixes and
holds what it should; 1 with the reason otherwise.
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
        msp = list(doc.modelspace())
        if msp:
            entities = msp
        else:
            blocks = [b for b in doc.blocks if not b.name.startswith("*")]
            entities = list(blocks[0]) if blocks else []
        count = sum(1 for e in entities if e.dxftype() in ("LINE", "ARC"))
        if count != int(expected):
            print(f"{path}: {count} lines and arcs, expected {expected}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
