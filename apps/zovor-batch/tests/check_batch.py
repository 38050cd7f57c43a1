"""Runs zovor-batch end to end and checks what it writes.

Arguments: the program and a scratch folder. The DXF files are read back
with ezdxf when it is installed (Debian's python3-ezdxf): each must read,
audit without errors or fixes and hold the LINE and ARC entities written.
Exit 0 when every check holds; 1 with the reasons otherwise.
"""
import os
import shutil
import subprocess
import sys

try:
    import ezdxf
except ImportError:  # the file checks below still run
    ezdxf = None

FAULTS = []


def fault(text):
    FAULTS.append(text)
    print("FAIL: " + text)


def run(program, args, expect=0):
    result = subprocess.run([program] + args, capture_output=True, text=True)
    if result.returncode != expect:
        fault(f"{' '.join(args)}: exit {result.returncode}, expected {expect}; stderr: {result.stderr.strip()}")
    return result


def groups(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    return [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]


def written_entities(path):
    """LINE and ARC entities as the file holds them, by group codes."""
    return sum(1 for code, value in groups(path) if code == "0" and value in ("LINE", "ARC"))


def check_dxf(path, block):
    if not os.path.exists(path):
        fault(f"{path} was not written")
        return 0
    count = written_entities(path)
    names = [value for code, value in groups(path) if code == "0"]
    if block and ("BLOCK" not in names or "HEADER" in [v for c, v in groups(path) if c == "2"]):
        fault(f"{path}: not a block export")
    if ezdxf is not None:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors or auditor.has_fixes:
            fault(f"{path}: {len(auditor.errors)} audit errors, {len(auditor.fixes)} fixes")
        entities = list(doc.modelspace())
        if not entities:
            blocks = [b for b in doc.blocks if not b.name.startswith("*")]
            entities = list(blocks[0]) if blocks else []
        read = sum(1 for e in entities if e.dxftype() in ("LINE", "ARC"))
        if read != count:
            fault(f"{path}: ezdxf reads {read} lines and arcs, {count} written")
    return count


def main(program, scratch):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    p = lambda name: os.path.join(scratch, name)

    # A gear in millimetres: every kind of output, the whole gear.
    run(program, ["--teeth", "12", "--whole", "--flags", "0x2f", "--note", "próba",
                  p("gear.dxf"), p("gear.xml"), p("gear.vbs"), p("gear.txt"), p("gear.gear")])
    for name in ("gear.xml", "gear.vbs", "gear.txt", "gear.gear"):
        if not os.path.exists(p(name)):
            fault(f"{name} was not written")
    check_dxf(p("gear.dxf"), False)
    with open(p("gear.txt"), "rb") as f:
        rows = f.read().split(b"\r\n")
    if len(rows) != 34 or not rows[0].startswith(b"Module\t1.0 Mod") or rows[-1] != b"":
        fault(f"gear.txt: {len(rows) - 1} rows, first {rows[0]!r}")
    with open(p("gear.vbs"), "rb") as f:
        macro = f.read()
    if not macro.endswith(b"DrawGear\r\n") or macro.count(b"SpanData.MoveToEx") != 1:
        fault("gear.vbs is not one contour macro")

    # Teeth repeat: the whole gear holds z copies of one tooth.
    run(program, ["--teeth", "12", "--flags", "0", p("one.dxf")])
    run(program, ["--teeth", "12", "--flags", "0", "--whole", p("all.dxf")])
    one, whole = check_dxf(p("one.dxf"), False), check_dxf(p("all.dxf"), False)
    if one == 0 or whole != 12 * one:
        fault(f"whole gear {whole} entities, one tooth {one}")

    # Inch and block exports, a rack in both forms, a design command.
    run(program, ["--units", "inch", "--code", "10", "--dp", "8", "--teeth", "20", "--block",
                  p("gear-inch-block.dxf")])
    check_dxf(p("gear-inch-block.dxf"), True)
    run(program, ["--rack", "--teeth", "4", "--whole", "--flags", "0xf", p("rack.dxf")])
    check_dxf(p("rack.dxf"), False)
    run(program, ["--rack", "--units", "inch", "--teeth", "4", "--block", "--addendum", "0.9", p("rack-inch-block.dxf")])
    check_dxf(p("rack-inch-block.dxf"), True)

    # The saved design opens again and gives the same drawing.
    run(program, ["--open", p("gear.gear"), p("reopened.dxf")])
    if check_dxf(p("reopened.dxf"), False) != written_entities(p("gear.dxf")):
        fault("the reopened design draws differently")

    # Wrong arguments, an unwritable output, a damaged file.
    run(program, ["--teeth"], expect=2)
    run(program, ["--bogus", p("x.dxf")], expect=2)
    run(program, [p("missing/x.dxf")], expect=1)
    with open(p("bad.gear"), "wb") as f:
        f.write(b"\x00\x01")
    run(program, ["--open", p("bad.gear"), p("y.dxf")], expect=1)
    if os.path.exists(p("y.dxf")):
        fault("a damaged design was written out")

    if ezdxf is None:
        print("note: python3-ezdxf is not installed; the DXF files were checked by their group codes only")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
