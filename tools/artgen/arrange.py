"""Diagrams of the alignment, spacing and sizing commands, at any size."""
from raster import K, NAVY, TEAL, GRAY, BLUE, CYAN, WHITE, RED


def _block(c, x0, y0, x1, y1, fill=CYAN):
    c.box(x0, y0, x1, y1, NAVY, fill)


def _arrow_h(c, x0, x1, y, colour=RED):
    c.hline(x0, x1, y, colour)
    for i in (1, 2):
        c.vline(x0 + i, y - i, y + i, colour)
        c.vline(x1 - i, y - i, y + i, colour)


def _arrow_v(c, x, y0, y1, colour=RED):
    c.vline(x, y0, y1, colour)
    for i in (1, 2):
        c.hline(x - i, x + i, y0 + i, colour)
        c.hline(x - i, x + i, y1 - i, colour)


def draw(c, x, y, w, h, command):
    """Draws the diagram of one command (910-921) inside w x h at (x, y)."""
    r, b = x + w - 1, y + h - 1
    third = max((w - 6) // 3, 3)
    if command in (910, 911, 912):  # left sides, centred horizontally, right sides
        bars = [(w * 5 // 10, y + 1), (w * 8 // 10, y + h // 2 - 2), (w * 6 // 10, b - 4)]
        for bw, top in bars:
            if command == 910:
                x0 = x + 2
            elif command == 912:
                x0 = r - 2 - bw
            else:
                x0 = x + (w - bw) // 2
            _block(c, x0, top, x0 + bw, top + 3)
        guide = x + 1 if command == 910 else r - 1 if command == 912 else x + w // 2
        c.vline(guide, y, b, K)
    elif command in (913, 914, 915):  # tops, centred vertically, bottoms
        cols = [(h * 5 // 10, x + 1), (h * 8 // 10, x + w // 2 - 2), (h * 6 // 10, r - 5)]
        for bh, left in cols:
            if command == 913:
                y0 = y + 2
            elif command == 915:
                y0 = b - 2 - bh
            else:
                y0 = y + (h - bh) // 2
            _block(c, left, y0, left + 3, y0 + bh)
        guide = y + 1 if command == 913 else b - 1 if command == 915 else y + h // 2
        c.hline(x, r, guide, K)
    elif command == 916:  # even horizontal spacing
        for i in range(3):
            left = x + 1 + i * (third + 2)
            _block(c, left, y + 2, left + third - 1, b - 5)
        _arrow_h(c, x + 1, r - 1, b - 2)
    elif command == 917:  # even vertical spacing
        th = max((h - 6) // 3, 2)
        for i in range(3):
            top = y + 1 + i * (th + 2)
            _block(c, x + 2, top, r - 6, top + th - 1)
        _arrow_v(c, r - 2, y + 1, b - 1)
    elif command in (919, 920, 921):  # equal widths, equal heights, both
        _block(c, x + 1, y + 1, x + w // 2 - 1, y + h // 2 - 1, WHITE)
        _block(c, x + w // 2 + 1, y + h // 2 + 1, r - 1, b - 1, CYAN)
        if command in (919, 921):
            _arrow_h(c, x + 1, r - 1, y + h // 2, RED)
        if command in (920, 921):
            _arrow_v(c, x + w // 2, y + 1, b - 1, RED)
