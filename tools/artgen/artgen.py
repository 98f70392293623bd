#!/usr/bin/env python3
"""Draws the program's pictures and writes them as .bmp, .ico and .cur files
into resources/art/, with resources/program/art.rc naming them.

    tools/artgen/artgen.py [--out DIR] [--preview FILE.png]

The build does not run this; its output is kept in the repository.
"""
import argparse
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from raster import Canvas, PALETTE, bmp_bytes, ico_bytes, cur_bytes, SILVER  # noqa: E402
import pictures as p  # noqa: E402
import strip  # noqa: E402
import toolbar as tb  # noqa: E402
import table_art  # noqa: E402
import window_art  # noqa: E402
import query_panel_art  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

ARRANGE = [(104, 910, "Align Left Sides"), (105, 911, "Center Horizontally"), (106, 912, "Align Right Sides"),
           (107, 913, "Align Tops"), (108, 914, "Center Vertically"), (109, 915, "Align Bottoms"),
           (110, 916, "Space Horizontal"), (111, 917, "Space Vertical"), (122, 919, "Size Horizontal"),
           (123, 920, "Size Vertical"), (124, 921, "Size Both Directions")]

VIEW_NAMES = {11: "application", 12: "external functions", 13: "resources", 14: "class definitions",
              15: "internal functions", 16: "variables", 17: "named menus", 18: "constants", 19: "class",
              20: "function", 21: "MDI window", 22: "query table window", 23: "form window",
              24: "table window", 25: "dialog box", 26: "outline (any other view)", 27: "functions section",
              28: "actions section", 29: "variables section"}


def pictures():
    """(resource name, kind, file name, comment, canvas, extra)"""
    out = [("1", "ICON", "program.ico", "the program", p.program_icon(), None)]
    for n in range(11, 30):
        out.append((str(n), "ICON", "view%02d.ico" % n, "minimised view: " + VIEW_NAMES[n],
                    p.view_icon(p.VIEW_ICONS[n]), None))
    for n, (fn, name, comment) in ((1, (p.line_cursor, "line.cur", "left of a line's text")),
                                   (2, (p.table_tool_cursor, "tabletool.cur", "placing a child table on a query window")),
                                   (3, (p.drag_cursor, "drag.cur", "dragging a tool bar button"))):
        canvas, hx, hy = fn()
        out.append((str(n), "CURSOR", name, comment, canvas, (hx, hy)))
    out.append(("100", "BITMAP", "check.bmp", "check mark", p.check_mark(), 'mono'))
    out.extend(table_art.row_mark_pictures())
    for n, command, comment in ARRANGE:
        out.append((str(n), "BITMAP", "arrange%d.bmp" % command, comment, p.arrange_bitmap(command), None))
    out.append(("115", "BITMAP", "toolfaces.bmp", "tool bar faces", tb.normal_faces(), None))
    out.append(("120", "BITMAP", "browserfaces.bmp", "browser bar faces", tb.browser_normal(), None))
    out.append(("121", "BITMAP", "browserpressed.bmp", "browser bar faces pressed", tb.browser_pressed(), None))
    out.append(("125", "BITMAP", "itemicons.bmp", "item icons, red transparent", strip.item_strip(), None))
    out.append(("130", "BITMAP", "pins.bmp", "pin loose and pinned", p.pins(), None))
    out.append(("131", "BITMAP", "tooldisabled.bmp", "tool bar faces disabled", tb.disabled_faces(), None))
    out.append(("134", "BITMAP", "toolchecked.bmp", "tool bar faces checked", tb.checked_faces(), None))
    out.append(("135", "BITMAP", "toolframes.bmp", "tool bar button frames", tb.frames(), None))
    out.append(("tarn", "BITMAP", "tarn.bmp", "start-up picture", p.splash(), None))
    out.extend(table_art.pictures())
    out.extend(window_art.pictures())
    out.extend(query_panel_art.pictures())
    return out


def write_png(path, canvas, scale=1):
    rows = []
    for y in range(canvas.height):
        for _ in range(scale):
            row = bytearray(b'\0')
            for x in range(canvas.width):
                c = canvas.px[y][x]
                rgb = (255, 0, 255) if c is None or c == 'invert' else PALETTE[c]
                row += bytes(rgb) * scale
            rows.append(bytes(row))
    raw = b''.join(rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack('>IIBBBBB', canvas.width * scale, canvas.height * scale, 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def preview(items):
    """All pictures on one sheet, for looking at them."""
    gap = 6
    width = 420
    x = y = gap
    line_h = 0
    placed = []
    for item in items:
        c = item[4]
        if x + c.width + gap > width:
            x, y, line_h = gap, y + line_h + gap, 0
        placed.append((x, y, c))
        x += c.width + gap
        line_h = max(line_h, c.height)
    sheet = Canvas(width, y + line_h + gap, SILVER)
    for x, y, c in placed:
        sheet.blit(c.map(lambda v: v if v != 'invert' else None), x, y)
    return sheet


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=ROOT)
    ap.add_argument('--preview')
    args = ap.parse_args()
    items = pictures()
    art = os.path.join(args.out, 'resources', 'art')
    os.makedirs(art, exist_ok=True)
    lines = ["// The program's pictures, drawn by tools/artgen (run it again after changing a picture).", ""]
    for name, kind, fname, comment, canvas, extra in items:
        if kind == "ICON":
            data = ico_bytes(canvas)
        elif kind == "CURSOR":
            data = cur_bytes(canvas, *extra)
        else:
            data = bmp_bytes(canvas, mono=(extra == 'mono'))
        with open(os.path.join(art, fname), 'wb') as f:
            f.write(data)
        lines.append('%-5s %-6s "../art/%s"  // %s, %d x %d' % (name, kind, fname, comment, canvas.width, canvas.height))
    rc = os.path.join(args.out, 'resources', 'program', 'art.rc')
    os.makedirs(os.path.dirname(rc), exist_ok=True)
    with open(rc, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    if args.preview:
        write_png(args.preview, preview(items), 2)


if __name__ == '__main__':
    main()
