"""The button panel of design query table windows (ids 117-119): its two
backgrounds and the faces of its buttons, up and pressed."""
from raster import Canvas, K, WHITE, GRAY, SILVER, NAVY, TEAL, YELLOW
from font import draw_text, SMALL

FACE_W, FACE_H, PRESSED_DROP = 46, 26, 33


def background(w, h, label, at):
    """A raised grey panel with a small label over its buttons."""
    c = Canvas(w, h, SILVER)
    c.hline(0, w - 1, 0, WHITE)
    c.vline(0, 0, h - 1, WHITE)
    c.hline(0, w - 1, h - 1, K)
    c.vline(w - 1, 0, h - 1, K)
    c.hline(1, w - 2, h - 2, GRAY)
    c.vline(w - 2, 1, h - 2, GRAY)
    draw_text(c, at[0], at[1], label, K, SMALL)
    return c


def grid(c, x, y, title):
    """A small table: a title row and three rows of two cells."""
    c.box(x, y, x + 19, y + 13, K, WHITE)
    c.fill(x + 1, y + 1, x + 18, y + 3, title)
    for r in (7, 10):
        c.hline(x + 1, x + 18, y + r, GRAY)
    c.vline(x + 9, y + 4, y + 12, GRAY)


def face(c, x, y, pressed, query):
    """One button: a raised (or sunk) frame with a table, and for a query a
    funnel beside it."""
    light, dark = (GRAY, WHITE) if pressed else (WHITE, GRAY)
    c.box(x, y, x + FACE_W - 1, y + FACE_H - 1, K, SILVER)
    c.hline(x + 1, x + FACE_W - 2, y + 1, light)
    c.vline(x + 1, y + 1, y + FACE_H - 2, light)
    c.hline(x + 1, x + FACE_W - 2, y + FACE_H - 2, dark)
    c.vline(x + FACE_W - 2, y + 1, y + FACE_H - 2, dark)
    d = 1 if pressed else 0
    grid(c, x + 6 + d, y + 6 + d, NAVY if query else TEAL)
    if query:
        fx, fy = x + 30 + d, y + 7 + d
        for i in range(6):
            c.hline(fx + i, fx + 10 - i, fy + i, YELLOW if i else K)
            c.set(fx + i, fy + i, K)
            c.set(fx + 10 - i, fy + i, K)
        c.fill(fx + 4, fy + 6, fx + 6, fy + 11, K)
    else:
        draw_text(c, x + 30 + d, y + 10 + d, "T", K, SMALL)


def faces():
    c = Canvas(124, 70, SILVER)
    for x, query in ((16, False), (70, True)):
        face(c, x, 7, False, query)
        face(c, x, 7 + PRESSED_DROP, True, query)
    return c


def pictures():
    return [("117", "BITMAP", "querypanel2.bmp", "query panel without an object: insert query, insert table",
             background(124, 66, "INSERT", (45, 14)), None),
            ("118", "BITMAP", "querypanel1.bmp", "query panel with an object: open it",
             background(84, 46, "OPEN", (35, 3)), None),
            ("119", "BITMAP", "queryfaces.bmp", "query panel buttons, pressed ones 33 pixels lower", faces(), None)]
