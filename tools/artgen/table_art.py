"""The table window's cursors and bitmaps (ids 10001-10010) and the form
view's navigation pictures."""
from raster import Canvas, K, WHITE, RED, SILVER
import glyphs as g
import pictures as p


def _arrow(c, flip=False, x0=0, y0=0):
    for j, row in enumerate(p._arrow_rows()):
        for i, ch in enumerate(row):
            if ch != '.':
                c.set(x0 + (10 - i if flip else i), y0 + j, K if ch == 'k' else WHITE)


def reversed_arrow():
    """Outside editable cells: the arrow pointing up to the left, mirrored."""
    c = Canvas(32, 32)
    _arrow(c, flip=True)
    return c, 10, 0


def page_arrow():
    """Over a long-data cell: the arrow with a small page."""
    c = Canvas(32, 32)
    _arrow(c)
    c.box(12, 14, 22, 27, K, WHITE)
    for y in (17, 20, 23):
        c.hline(14, 20, y, K)
    return c, 0, 0


def _double_arrow_h(c, cx, cy):
    c.hline(cx - 8, cx + 8, cy, K)
    for d in range(1, 4):
        c.vline(cx - 8 + d, cy - d, cy + d, K)
        c.vline(cx + 8 - d, cy - d, cy + d, K)


def _double_arrow_v(c, cx, cy):
    c.vline(cx, cy - 8, cy + 8, K)
    for d in range(1, 4):
        c.hline(cx - d, cx + d, cy - 8 + d, K)
        c.hline(cx - d, cx + d, cy + 8 - d, K)


def size_h():
    """A column or row-header edge: a bar with arrows to both sides."""
    c = Canvas(32, 32)
    c.vline(15, 7, 23, K)
    c.vline(16, 7, 23, K)
    _double_arrow_h(c, 15, 15)
    return c, 15, 15


def move_box():
    """A title's move strip: a box with arrows to both sides."""
    c = Canvas(32, 32)
    c.box(10, 11, 21, 19, K, WHITE)
    _double_arrow_h(c, 15, 15)
    return c, 15, 15


def select_box():
    """Owner sizing in the rows area: a column box with a down arrow."""
    c = Canvas(32, 32)
    c.box(9, 4, 22, 27, K, WHITE)
    c.hline(9, 22, 9, K)
    for d in range(0, 4):
        c.hline(15 - 3 + d, 16 + 3 - d, 16 + d, K)
    return c, 15, 15


def size_v():
    """The split bar: a bar with arrows up and down."""
    c = Canvas(32, 32)
    c.hline(7, 23, 15, K)
    c.hline(7, 23, 16, K)
    _double_arrow_v(c, 15, 15)
    return c, 15, 15


def drag_frame():
    """Dragging a column: the arrow over a dotted frame."""
    c = Canvas(32, 32)
    for x in range(8, 28, 2):
        c.set(x, 12, K)
        c.set(x, 26, K)
    for y in range(12, 27, 2):
        c.set(8, y, K)
        c.set(27, y, K)
    _arrow(c)
    return c, 0, 0


def not_allowed():
    """No drop here: a ring with a bar across."""
    c = Canvas(32, 32)
    c.ellipse(6, 6, 25, 25, K, WHITE)
    c.ellipse(9, 9, 22, 22, RED, WHITE)
    c.line(10, 21, 21, 10, RED)
    c.line(11, 21, 21, 11, RED)
    return c, 15, 15


def dots():
    """Dotted grid lines: every other pixel black, 8 x 8."""
    c = Canvas(8, 8, WHITE)
    for y in range(8):
        for x in range(8):
            if (x + y) % 2 == 0:
                c.set(x, y, K)
    return c


def long_cell(full):
    """A long-data cell's image: a page, lined when the cell holds data."""
    c = Canvas(16, 12, WHITE)
    c.frame(3, 0, 12, 11, K)
    if full:
        for y in (3, 5, 7, 9):
            c.hline(5, 10, y, K)
    return c


def _triangle(c, tip_x, cy, left):
    """A solid triangle 4 pixels wide pointing left or right from tip_x."""
    for d in range(5):
        x = tip_x + d if left else tip_x - d
        c.vline(x, cy - d, cy + d, K)


def navigation(kind):
    """A navigation button's face, 16 x 16 on button grey: first, previous,
    next and last row, and the pane switch."""
    c = Canvas(16, 16, SILVER)
    if kind == 'first':
        c.fill(3, 3, 4, 12, K)
        _triangle(c, 6, 7, True)
    elif kind == 'prev':
        _triangle(c, 5, 7, True)
    elif kind == 'next':
        _triangle(c, 10, 7, False)
    elif kind == 'last':
        _triangle(c, 9, 7, False)
        c.fill(11, 3, 12, 12, K)
    else:
        # Two panes with arrows up and down between them.
        c.frame(2, 1, 13, 5, K)
        c.frame(2, 10, 13, 14, K)
        c.vline(7, 6, 9, K)
        c.vline(8, 6, 9, K)
    return c


CURSORS = [(10001, reversed_arrow, "tblrev.cur", "table: outside editable cells"),
           (10002, page_arrow, "tbllong.cur", "table: over a long-data cell"),
           (10005, size_h, "tblsizeh.cur", "table: sizing a column or the row header"),
           (10006, move_box, "tblmove.cur", "table: moving a column"),
           (10007, select_box, "tblowner.cur", "table: owner sizing in the rows area"),
           (10008, size_v, "tblsizev.cur", "table: the split bar"),
           (10009, drag_frame, "tbldrag.cur", "table: dragging"),
           (10010, not_allowed, "tblno.cur", "table: no drop")]


ROW_MARKS = {
    # A row marked for deletion: a cross.
    'deleted': ["k.......k",
                "kk.....kk",
                ".kk...kk.",
                "..kk.kk..",
                "...kkk...",
                "..kk.kk..",
                ".kk...kk.",
                "kk.....kk",
                "k.......k"],
    # A new row: a star.
    'new': ["....k....",
            "....k....",
            "k...k...k",
            ".k..k..k.",
            "..kkkkk..",
            ".k..k..k.",
            "k...k...k",
            "....k....",
            "....k...."],
    # An edited row: a pencil.
    'edited': [".......kk",
               "......k.k",
               ".....k.k.",
               "....k.k..",
               "...k.k...",
               "..k.k....",
               ".kkk.....",
               ".kk......",
               "k........"],
}


def row_mark(kind):
    """A row header's mark, black on white: the engine paints its black in
    the cell's text colour."""
    c = Canvas(9, 9, WHITE)
    c.sprite(0, 0, ROW_MARKS[kind])
    return c


def row_mark_pictures():
    return [("101", "BITMAP", "rowdeleted.bmp", "row header mark: deleted", row_mark('deleted'), None),
            ("102", "BITMAP", "rownew.bmp", "row header mark: new", row_mark('new'), None),
            ("103", "BITMAP", "rowedited.bmp", "row header mark: edited", row_mark('edited'), None)]


def pictures():
    out = [("10001", "ICON", "table.ico", "table window", p.view_icon(g.table_window), None)]
    for n, fn, name, comment in CURSORS:
        canvas, hx, hy = fn()
        out.append((str(n), "CURSOR", name, comment, canvas, (hx, hy)))
    out.append(("10001", "BITMAP", "tbldots.bmp", "table: dotted line pattern", dots(), 'mono'))
    out.append(("10002", "BITMAP", "tbllongfull.bmp", "table: long cell with data", long_cell(True), 'mono'))
    out.append(("10003", "BITMAP", "tbllongempty.bmp", "table: empty long cell", long_cell(False), 'mono'))
    for name, kind, comment in (("FirstRec", 'first', "first row"), ("PrevRec", 'prev', "previous row"),
                                ("NextRec", 'next', "next row"), ("LastRec", 'last', "last row"),
                                ("switch", 'switch', "pane switch")):
        out.append((name, "BITMAP", "tblnav%s.bmp" % kind, "form view button: " + comment, navigation(kind), None))
    return out
