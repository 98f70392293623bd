"""The window layer's pattern and grab-handle bitmaps (ids 11000-11007)."""
from raster import Canvas, K, WHITE, GRAY


def pattern(on):
    """An 8 x 8 monochrome pattern, black where on(x, y)."""
    c = Canvas(8, 8, WHITE)
    for y in range(8):
        for x in range(8):
            if on(x, y):
                c.set(x, y, K)
    return c


def handle(edge, inside):
    """A 6 x 6 grab handle: a square with its edge and inside colours."""
    c = Canvas(6, 6, inside)
    c.frame(0, 0, 5, 5, edge)
    return c


def handle_strip():
    """The handles of one selection side by side: the corner and the edge ones."""
    c = Canvas(18, 6, WHITE)
    for n, inside in enumerate((K, GRAY, WHITE)):
        c.fill(n * 6, 0, n * 6 + 5, 5, inside)
        c.frame(n * 6, 0, n * 6 + 5, 5, K)
    return c


PATTERNS = [(11000, lambda x, y: x % 4 == 0 and y % 4 == 0, "winpat0.bmp", "grid dots"),
            (11001, lambda x, y: (x + y) % 2 == 0, "winpat1.bmp", "50 % checkerboard"),
            (11002, lambda x, y: x % 2 == 0 and y % 2 == 0, "winpat2.bmp", "25 % dots"),
            (11003, lambda x, y: (x + y) % 4 == 0, "winpat3.bmp", "diagonal hatch")]


def pictures():
    out = []
    for n, on, name, comment in PATTERNS:
        out.append((str(n), "BITMAP", name, "pattern: " + comment, pattern(on), 'mono'))
    out.append(("11004", "BITMAP", "handlesel.bmp", "grab handle of the selection", handle(K, K), None))
    out.append(("11005", "BITMAP", "handlegroup.bmp", "grab handle of a group member", handle(K, GRAY), None))
    out.append(("11006", "BITMAP", "handlemono.bmp", "grab handle of a group member, monochrome",
                handle(K, WHITE), 'mono'))
    out.append(("11007", "BITMAP", "handles.bmp", "grab handles in a row", handle_strip(), None))
    return out
