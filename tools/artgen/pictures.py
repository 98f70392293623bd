"""The program's icons, cursors and the remaining bitmaps."""
from raster import (Canvas, K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW,
                    BLUE, MAGENTA, CYAN, WHITE)
from font import LARGE, SMALL, draw_text, text_width
import arrange
import glyphs as g
import toolbar as tb

# Icons ----------------------------------------------------------------------

def program_icon():
    """A mountain over a tarn: the program's own picture."""
    c = Canvas(32, 32)
    apex_x, apex_y, base = 15, 3, 20
    for y in range(apex_y, base + 1):
        half = (y - apex_y) * 13 // (base - apex_y)
        for x in range(apex_x - half, apex_x + half + 1):
            c.set(x, y, WHITE if y < apex_y + 5 else SILVER if x < apex_x else GRAY)
        c.set(apex_x - half, y, K)
        c.set(apex_x + half, y, K)
    for y in range(apex_y + 5, apex_y + 7):  # the snow line's ragged edge
        for x in range(apex_x - 6, apex_x + 7, 2):
            if c.get(x, y) in (SILVER, GRAY):
                c.set(x, y, WHITE)
    c.fill(1, 19, 30, 21, GREEN)
    c.hline(1, 30, 19, K)
    c.ellipse(1, 20, 30, 30, K, BLUE)
    c.hline(6, 12, 24, CYAN)
    c.hline(15, 24, 26, CYAN)
    c.hline(9, 16, 28, CYAN)
    c.vline(0, 19, 22, K)
    c.vline(31, 19, 22, K)
    return c


def view_icon(picture):
    """A minimised outline view: a sheet of outline lines and the picture of the view's kind, twice its size."""
    c = Canvas(32, 32)
    c.box(0, 0, 20, 24, K, WHITE)
    c.fill(1, 1, 19, 3, NAVY)
    c.hline(1, 19, 4, K)
    for i, indent in enumerate((0, 2, 2, 4)):
        yy = 7 + 4 * i
        c.set(3 + indent, yy, K)
        c.hline(5 + indent, 12 + indent, yy, GRAY)
    cell = Canvas(15, 14)
    picture(cell, 0, 0)
    # a white rim keeps the picture clear of the sheet
    big = Canvas(32, 32)
    big.blit(cell, 2, 4, scale=2)
    for y in range(32):
        for x in range(32):
            if big.px[y][x] is not None:
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if 0 <= x + dx < 32 and 0 <= y + dy < 32 and big.px[y + dy][x + dx] is None:
                            c.set(x + dx, y + dy, WHITE)
    c.blit(big, 0, 0)
    return c


def _shift_cell(draw, dx, dy):
    return lambda c, x, y: draw(c, x + dx, y + dy)


def _outline_sheet(c, x, y):
    g.sheet(c, x, y, 2, 0, 10, 13)


VIEW_ICONS = {
    11: g.application, 12: g.library_name, 13: g.section('R', GREEN), 14: g.class_defines,
    15: g.functions_section, 16: g.section('V', NAVY), 17: g.menu_list, 18: g.section('K', MAROON),
    19: g.class_of(g.form_window), 20: g.function_name, 21: g.mdi_window, 22: g.vantor_table,
    23: g.form_window, 24: g.table_window, 25: g.dialog_box, 26: _outline_sheet,
    27: g.function_name, 28: tb.actions_picture, 29: g.variable('number'),
}

# Cursors --------------------------------------------------------------------

def _arrow_rows():
    return [
        "k..........",
        "kk.........",
        "kwk........",
        "kwwk.......",
        "kwwwk......",
        "kwwwwk.....",
        "kwwwwwk....",
        "kwwwwwwk...",
        "kwwwwwwwk..",
        "kwwwwwwwwk.",
        "kwwwwwkkkkk",
        "kwwkwwk....",
        "kwk.kwwk...",
        "kk..kwwk...",
        "k....kwwk..",
        ".....kwwk..",
        "......kk...",
    ]


def line_cursor():
    """The pointer left of a line's text: an arrow that points up and to the right, at the line."""
    c = Canvas(32, 32)
    rows = _arrow_rows()
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch != '.':
                c.set(20 - i, j, K if ch == 'k' else WHITE)
    return c, 20, 0


def table_tool_cursor():
    """Placing a child table on a query window: a cross hair and a small grid."""
    c = Canvas(32, 32)
    for i in range(0, 15):
        c.set(7, i, K)
        c.set(i, 7, K)
    c.set(7, 7, WHITE)
    c.box(12, 12, 27, 24, K, WHITE)
    c.hline(13, 26, 15, K)
    c.vline(17, 13, 23, K)
    c.vline(22, 13, 23, K)
    c.hline(13, 26, 19, K)
    return c, 7, 7


def drag_cursor():
    """Dragging a tool: the arrow with a small button under it."""
    c = Canvas(32, 32)
    for j, row in enumerate(_arrow_rows()):
        for i, ch in enumerate(row):
            if ch != '.':
                c.set(i, j, K if ch == 'k' else WHITE)
    c.box(10, 18, 25, 28, K, WHITE)
    c.frame(12, 20, 23, 26, K)
    return c, 0, 0


# Bitmaps --------------------------------------------------------------------

def check_mark():
    """The check of the attribute menus: black on white, two colours."""
    c = Canvas(12, 12, WHITE)
    for i, (x, y) in enumerate([(2, 6), (3, 7), (4, 8), (5, 7), (6, 6), (7, 5), (8, 4), (9, 3)]):
        c.vline(x, y, y + 2, K)
    return c


MENU_W, MENU_H = 32, 16


def arrange_bitmap(command):
    c = Canvas(MENU_W, MENU_H, WHITE)
    arrange.draw(c, 2, 0, MENU_W - 4, MENU_H, command)
    return c


def pins():
    """Two pin pictures side by side: the loose pin and the pin pushed in."""
    c = Canvas(32, 16, SILVER)
    c.sprite(0, 0, [
        "................",
        "................",
        "......k.........",
        "......kk........",
        "......kwkkkkkk..",
        "kkkkkkkw.....k..",
        "......kw.....k..",
        "......kwkkkkkkk.",
        "......kwdddddk..",
        "......kkkkkkkk..",
        "......kk........",
        "......k.........",
    ])
    c.sprite(16, 0, [
        "................",
        "................",
        ".....kkkkkk.....",
        ".....kw..dk.....",
        ".....kw..dk.....",
        ".....kw..dk.....",
        ".....kw..dk.....",
        "....kkkkkkkk....",
        "......kkkk......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......k........",
    ])
    return c


def splash():
    w, h = 386, 249
    c = Canvas(w, h, SILVER)
    # sky bands, hills and the tarn
    for y in range(4, 150):
        band = NAVY if y < 60 else BLUE if y < 110 else CYAN
        c.hline(4, w - 5, y, band)
    for y in range(60, 110, 2):
        for x in range(4 + (y // 2) % 2, w - 4, 2):
            c.set(x, y, NAVY if y < 84 else CYAN)
    peaks = [(70, 70), (150, 48), (230, 80), (300, 58), (360, 90)]
    for x in range(4, w - 4):
        top = min(p_y + abs(x - p_x) * 0.8 for p_x, p_y in peaks)
        for y in range(int(top), 170):
            c.set(x, y, GRAY if y < top + 10 and y < 110 else GREEN)
        if top < 70:
            c.vline(x, int(top), int(top) + 4, WHITE)
    c.ellipse(40, 150, w - 40, 205, GREEN, BLUE)
    for y in range(160, 202, 5):
        c.hline(90 + (y * 7) % 40, 170 + (y * 11) % 60, y, CYAN)
        c.hline(230 - (y * 5) % 50, 300 - (y * 3) % 30, y + 2, CYAN)
    c.fill(4, 205, w - 5, 244, SILVER)
    # frame
    c.frame(0, 0, w - 1, h - 1, K)
    c.hline(1, w - 2, 1, WHITE)
    c.vline(1, 1, h - 2, WHITE)
    c.hline(1, w - 2, h - 2, GRAY)
    c.vline(w - 2, 1, h - 2, GRAY)
    c.frame(3, 3, w - 4, h - 4, GRAY)
    # title
    title, scale = "TARNWICK", 5
    tw = text_width(title, LARGE, scale)
    tx = (w - tw) // 2
    draw_text(c, tx + 3, 19, title, K, LARGE, scale)
    draw_text(c, tx, 16, title, WHITE, LARGE, scale)
    line = "DEVELOPMENT ENVIRONMENT FOR DATABASE CLIENT APPLICATIONS"
    lw = text_width(line, LARGE, 1)
    draw_text(c, (w - lw) // 2, 212, line, K, LARGE, 1)
    ver = "VERSION 4.1"
    vw = text_width(ver, LARGE, 1)
    draw_text(c, (w - vw) // 2, 228, ver, NAVY, LARGE, 1)
    return c
