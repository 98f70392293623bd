"""Small pictures of item kinds, 15 x 14 pixels, drawn at (x, y)."""
from raster import (K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE,
                    MAGENTA, CYAN, WHITE)
from font import SMALL, draw_text

W, H = 15, 14


def raised(c, x0, y0, x1, y1, face=SILVER):
    c.fill(x0, y0, x1, y1, face)
    c.hline(x0, x1, y0, WHITE)
    c.vline(x0, y0, y1, WHITE)
    c.hline(x0, x1, y1, GRAY)
    c.vline(x1, y0, y1, GRAY)


def sunken(c, x0, y0, x1, y1, face=WHITE):
    c.fill(x0, y0, x1, y1, face)
    c.hline(x0, x1, y0, GRAY)
    c.vline(x0, y0, y1, GRAY)
    c.hline(x0, x1, y1, WHITE)
    c.vline(x1, y0, y1, WHITE)


def letter(c, x, y, ch, colour):
    draw_text(c, x, y, ch, colour, SMALL)


def text_bar(c, x0, x1, y, colour=GRAY):
    c.hline(x0, x1, y, colour)


def window(c, x, y, title=NAVY, client=WHITE):
    c.box(x, y + 1, x + 14, y + 12, K, client)
    c.fill(x + 1, y + 2, x + 13, y + 4, title)
    c.hline(x + 1, x + 13, y + 5, K)
    c.fill(x + 11, y + 2, x + 12, y + 3, SILVER)


# Window objects -------------------------------------------------------------

def form_window(c, x, y):
    window(c, x, y)
    text_bar(c, x + 2, x + 7, y + 7, GRAY)
    c.box(x + 2, y + 9, x + 9, y + 10, K, WHITE)


def table_window(c, x, y):
    window(c, x, y)
    c.fill(x + 1, y + 6, x + 13, y + 7, SILVER)
    for gx in (x + 5, x + 9):
        c.vline(gx, y + 6, y + 11, GRAY)
    for gy in (y + 8, y + 10):
        c.hline(x + 1, x + 13, gy, GRAY)


def dialog_box(c, x, y):
    c.box(x, y + 1, x + 14, y + 12, K, SILVER)
    c.frame(x + 2, y + 3, x + 12, y + 10, K)
    c.fill(x + 3, y + 4, x + 11, y + 5, NAVY)
    c.fill(x + 3, y + 6, x + 11, y + 9, SILVER)
    raised(c, x + 7, y + 7, x + 10, y + 9)
    c.frame(x + 7, y + 7, x + 10, y + 9, K)


def mdi_window(c, x, y):
    window(c, x, y, title=TEAL, client=GRAY)
    c.box(x + 2, y + 6, x + 8, y + 10, K, WHITE)
    c.hline(x + 3, x + 7, y + 7, NAVY)
    c.box(x + 6, y + 8, x + 12, y + 11, K, WHITE)
    c.hline(x + 7, x + 11, y + 9, NAVY)


def vantor_table(c, x, y):
    table_window(c, x, y)
    c.fill(x + 1, y + 2, x + 13, y + 4, TEAL)
    c.ellipse(x + 8, y + 6, x + 12, y + 10, K, YELLOW)
    c.line(x + 12, y + 10, x + 14, y + 12, K)


def field(c, x, y):
    c.box(x, y + 3, x + 14, y + 10, K, WHITE)
    text_bar(c, x + 2, x + 8, y + 6, NAVY)
    text_bar(c, x + 2, x + 8, y + 7, NAVY)
    c.vline(x + 10, y + 5, y + 8, K)


def multiline(c, x, y):
    c.box(x, y + 1, x + 14, y + 12, K, WHITE)
    for ly, ln in ((y + 3, 9), (y + 5, 11), (y + 7, 8), (y + 9, 10)):
        text_bar(c, x + 2, x + 1 + ln, ly, NAVY)


def bkgd_text(c, x, y):
    c.sprite(x, y, [
        "...............",
        "...kk..........",
        "...kk..........",
        "..k.kk.........",
        "..k.kk...kkk...",
        ".kk..kk.k..kk..",
        ".kkkkkk....kk..",
        "kk....kk.kkkk..",
        "kk....kk.k.kk..",
        "kk....kk.kkkk..",
        "...............",
        "ddddddddddddd..",
    ])


def push_button(c, x, y):
    c.box(x, y + 2, x + 14, y + 11, K, SILVER)
    c.hline(x + 1, x + 13, y + 3, WHITE)
    c.vline(x + 1, y + 3, y + 10, WHITE)
    c.hline(x + 1, x + 13, y + 10, GRAY)
    c.vline(x + 13, y + 3, y + 10, GRAY)
    text_bar(c, x + 4, x + 10, y + 6, K)
    text_bar(c, x + 4, x + 10, y + 7, K)


def check_box(c, x, y):
    c.box(x, y + 3, x + 7, y + 10, K, WHITE)
    c.line(x + 2, y + 6, x + 3, y + 8, K)
    c.line(x + 3, y + 8, x + 6, y + 4, K)
    text_bar(c, x + 9, x + 14, y + 7)


def radio_button(c, x, y):
    c.ellipse(x, y + 3, x + 7, y + 10, K, WHITE)
    c.fill(x + 3, y + 6, x + 4, y + 7, K)
    text_bar(c, x + 9, x + 14, y + 7)


def opt_button(c, x, y):
    c.box(x, y + 1, x + 14, y + 12, K, SILVER)
    c.hline(x + 1, x + 13, y + 2, WHITE)
    c.vline(x + 1, y + 2, y + 11, WHITE)
    c.hline(x + 1, x + 13, y + 11, GRAY)
    c.vline(x + 13, y + 2, y + 11, GRAY)
    c.ellipse(x + 5, y + 3, x + 9, y + 7, OLIVE, YELLOW)
    text_bar(c, x + 4, x + 10, y + 9, K)


def list_box(c, x, y):
    c.box(x, y + 1, x + 14, y + 12, K, WHITE)
    c.fill(x + 1, y + 4, x + 9, y + 5, NAVY)
    for ly in (y + 3, y + 7, y + 9):
        text_bar(c, x + 2, x + 8, ly, GRAY)
    c.fill(x + 11, y + 2, x + 13, y + 11, SILVER)
    c.vline(x + 10, y + 2, y + 11, K)
    c.hline(x + 11, x + 13, y + 4, K)
    c.hline(x + 11, x + 13, y + 9, K)


def combo_box(c, x, y):
    c.box(x, y + 1, x + 14, y + 6, K, WHITE)
    text_bar(c, x + 2, x + 7, y + 3, NAVY)
    text_bar(c, x + 2, x + 7, y + 4, NAVY)
    c.fill(x + 10, y + 2, x + 13, y + 5, SILVER)
    c.vline(x + 9, y + 2, y + 5, K)
    c.hline(x + 10, x + 13, y + 3, K)
    c.set(x + 11, y + 4, K)
    c.set(x + 12, y + 4, K)
    c.box(x + 1, y + 7, x + 13, y + 12, K, WHITE)
    text_bar(c, x + 3, x + 9, y + 9)
    text_bar(c, x + 3, x + 8, y + 11)


def picture(c, x, y):
    c.box(x, y + 1, x + 14, y + 12, K, CYAN)
    c.ellipse(x + 9, y + 3, x + 12, y + 6, OLIVE, YELLOW)
    for i in range(13):
        top = y + 11 - (3 - abs(i - 5) // 2 if abs(i - 5) < 6 else 0)
        c.vline(x + 1 + i, max(top, y + 7), y + 11, GREEN)


def horiz_scroll(c, x, y):
    c.box(x, y + 4, x + 14, y + 10, K, SILVER)
    c.vline(x + 4, y + 4, y + 10, K)
    c.vline(x + 10, y + 4, y + 10, K)
    c.fill(x + 5, y + 5, x + 9, y + 9, GRAY)
    raised(c, x + 6, y + 5, x + 8, y + 9)
    for i in range(3):
        c.vline(x + 1 + i, y + 7 - i, y + 7 + i, K)
        c.vline(x + 13 - i, y + 7 - i, y + 7 + i, K)


def vert_scroll(c, x, y):
    c.box(x + 4, y, x + 10, y + 13, K, SILVER)
    c.hline(x + 4, x + 10, y + 4, K)
    c.hline(x + 4, x + 10, y + 9, K)
    c.fill(x + 5, y + 5, x + 9, y + 8, GRAY)
    raised(c, x + 5, y + 6, x + 9, y + 7)
    for i in range(3):
        c.hline(x + 7 - i, x + 7 + i, y + 1 + i, K)
        c.hline(x + 7 - i, x + 7 + i, y + 12 - i, K)


def cust_control(c, x, y):
    c.box(x + 1, y + 1, x + 13, y + 12, K, SILVER)
    c.box(x + 3, y + 3, x + 6, y + 6, K, RED)
    c.box(x + 8, y + 3, x + 11, y + 6, K, LIME)
    c.box(x + 3, y + 8, x + 6, y + 10, K, BLUE)
    c.box(x + 8, y + 8, x + 11, y + 10, K, YELLOW)


def table_column(c, x, y):
    c.box(x + 3, y, x + 11, y + 13, K, WHITE)
    c.fill(x + 4, y + 1, x + 10, y + 3, SILVER)
    c.hline(x + 4, x + 10, y + 4, K)
    for gy in (y + 6, y + 8, y + 10, y + 12):
        text_bar(c, x + 5, x + 9, gy, NAVY if gy == y + 6 else GRAY)


def group_box(c, x, y):
    c.frame(x, y + 3, x + 14, y + 12, GRAY)
    c.frame(x + 1, y + 4, x + 13, y + 11, WHITE)
    c.fill(x + 2, y + 2, x + 9, y + 4, None)
    text_bar(c, x + 3, x + 8, y + 3, K)
    text_bar(c, x + 4, x + 10, y + 8, SILVER)


def frame_obj(c, x, y):
    c.frame(x, y + 1, x + 14, y + 12, GRAY)
    c.frame(x + 1, y + 2, x + 13, y + 11, WHITE)
    c.frame(x + 3, y + 4, x + 11, y + 9, GRAY)
    c.frame(x + 4, y + 5, x + 12, y + 10, WHITE)


def line_obj(c, x, y):
    c.line(x + 1, y + 12, x + 13, y + 1, K)
    c.line(x + 2, y + 12, x + 13, y + 2, K)


def spin_field(c, x, y):
    c.box(x, y + 2, x + 14, y + 11, K, WHITE)
    text_bar(c, x + 2, x + 6, y + 6, NAVY)
    text_bar(c, x + 2, x + 6, y + 7, NAVY)
    c.fill(x + 9, y + 3, x + 13, y + 10, SILVER)
    c.vline(x + 8, y + 3, y + 10, K)
    c.hline(x + 9, x + 13, y + 6, K)
    c.hline(x + 10, x + 12, y + 5, K)
    c.set(x + 11, y + 4, K)
    c.hline(x + 10, x + 12, y + 8, K)
    c.set(x + 11, y + 9, K)


def form_tool_bar(c, x, y):
    c.box(x, y + 3, x + 14, y + 10, K, SILVER)
    for bx in (x + 2, x + 6, x + 10):
        raised(c, bx, y + 5, bx + 2, y + 8)


OBJECTS = {
    'spin': spin_field, 'line': line_obj, 'toolbar': form_tool_bar, 'multiline': multiline,
    'bkgd': bkgd_text, 'field': field, 'table': table_window, 'form': form_window, 'push': push_button,
    'check': check_box, 'radio': radio_button, 'opt': opt_button, 'list': list_box, 'combo': combo_box,
    'pict': picture, 'hscroll': horiz_scroll, 'vscroll': vert_scroll, 'cust': cust_control,
    'dialog': dialog_box, 'vantor': vantor_table, 'mdi': mdi_window, 'column': table_column,
    'group': group_box, 'frame': frame_obj,
}


def defaults_of(draw):
    """A defaults item: the object with a small yellow settings sheet."""
    def f(c, x, y):
        draw(c, x, y)
        c.box(x + 8, y + 7, x + 14, y + 13, K, YELLOW)
        c.hline(x + 10, x + 12, y + 9, K)
        c.hline(x + 10, x + 12, y + 11, K)
    return f


def class_of(draw):
    """A class: the object with the class mark, a purple corner tab."""
    def f(c, x, y):
        draw(c, x, y)
        c.box(x + 8, y + 7, x + 14, y + 13, K, PURPLE)
        letter(c, x + 10, y + 8, 'C', WHITE)
    return f


# Data types -----------------------------------------------------------------

TYPE_LETTERS = {
    'number': ('#', NAVY), 'string': ('S', MAROON), 'boolean': ('B', GREEN), 'window': ('W', TEAL),
    'sql': ('Q', PURPLE), 'file': ('F', OLIVE), 'long': ('L', MAROON), 'datetime': ('D', NAVY),
}


def typed_tag(kind, border, mark):
    ch, colour = TYPE_LETTERS[kind]

    def f(c, x, y):
        c.box(x + 1, y + 2, x + 13, y + 11, border, WHITE)
        c.fill(x + 2, y + 3, x + 4, y + 10, mark)
        letter(c, x + 7, y + 4, ch, colour)
    return f


def variable(kind):
    return typed_tag(kind, NAVY, CYAN)


def constant(kind):
    return typed_tag(kind, MAROON, YELLOW)


def parameter(kind):
    return typed_tag(kind, GREEN, LIME)


# Sections and other items ----------------------------------------------------

def folder(c, x, y, mark=None, colour=K):
    c.sprite(x, y, [
        "...............",
        ".ooooo.........",
        "oYYYYYo........",
        "oYYYYYYoooooooo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "oYYYYYYYYYYYYYo",
        "ooooooooooooooo",
    ])
    if mark:
        letter(c, x + 6, y + 6, mark, colour)


def section(mark, colour):
    return lambda c, x, y: folder(c, x, y, mark, colour)


def global_items(c, x, y):
    c.ellipse(x + 1, y, x + 13, y + 12, NAVY, BLUE)
    c.sprite(x, y, [
        "...............",
        "...............",
        "....GG.........",
        "...GGGG..GG....",
        "...GGGGG.GGG...",
        "....GGG...G....",
        ".....G....GG...",
        "......GG..GGG..",
        "......GGG..G...",
        ".......G.......",
    ])


def application(c, x, y):
    window(c, x, y, title=TEAL, client=WHITE)
    c.sprite(x, y, [
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......B.......",
        "......BCB......",
        ".....BCCBB.....",
        "....BCCBBBB....",
        ".....BBBBn.....",
        "......Bnn......",
    ])


def sheet(c, x, y, ox=0, oy=0, w=9, h=11):
    x0, y0 = x + ox, y + oy
    c.box(x0, y0, x0 + w, y0 + h, K, WHITE)
    c.fill(x0 + w - 2, y0, x0 + w, y0 + 2, None)
    c.line(x0 + w - 3, y0, x0 + w, y0 + 3, K)
    c.vline(x0 + w - 3, y0, y0 + 3, K)
    c.hline(x0 + w - 3, x0 + w, y0 + 3, K)
    for ly in range(y0 + 5, y0 + h - 1, 2):
        text_bar(c, x0 + 2, x0 + w - 2, ly)


def clone(c, x, y):
    sheet(c, x, y, 1, 0)
    sheet(c, x, y, 5, 2)


def inherited_mark(c, x, y):
    c.sprite(x, y, [
        "...............",
        "...............",
        "......pp.......",
        ".....pMMp......",
        "....pMMMMp.....",
        "...pMMMMMMp....",
        "......MM.......",
        "......MM.......",
        "......MM.......",
        "......MMMMMM...",
        "......MMMMMM...",
        "...............",
    ])


def on_message(c, x, y):
    c.box(x, y + 3, x + 14, y + 12, K, WHITE)
    c.line(x, y + 3, x + 7, y + 8, K)
    c.line(x + 14, y + 3, x + 7, y + 8, K)
    c.sprite(x, y, [
        "..........YY...",
        ".........YY....",
        "........YYYYY..",
        "..........YY...",
        ".........YY....",
    ])


def menu_panel(c, x, y, lines=3, top=1):
    c.box(x + 2, y + top, x + 12, y + 12, K, WHITE)
    for i in range(lines):
        text_bar(c, x + 4, x + 10, y + top + 2 + 3 * i, K)


def menu_list(c, x, y):
    c.fill(x, y + 1, x + 14, y + 4, SILVER)
    c.frame(x, y + 1, x + 14, y + 4, K)
    c.fill(x + 1, y + 2, x + 5, y + 3, NAVY)
    text_bar(c, x + 8, x + 12, y + 2, K)
    menu_panel(c, x, y, 2, top=5)
    c.box(x + 2, y + 5, x + 12, y + 12, K, WHITE)
    text_bar(c, x + 4, x + 10, y + 7, K)
    text_bar(c, x + 4, x + 10, y + 10, K)


def menu_column(c, x, y):
    menu_panel(c, x, y, 4, top=0)


def menu_item(c, x, y):
    c.box(x + 2, y + 1, x + 12, y + 12, K, WHITE)
    text_bar(c, x + 4, x + 10, y + 3, GRAY)
    c.fill(x + 3, y + 5, x + 11, y + 8, NAVY)
    text_bar(c, x + 4, x + 10, y + 6, WHITE)
    text_bar(c, x + 4, x + 10, y + 10, GRAY)


def windows_menu(c, x, y):
    c.box(x + 2, y + 1, x + 12, y + 12, K, WHITE)
    for i, ly in enumerate((y + 3, y + 6, y + 9)):
        c.set(x + 4, ly, K)
        text_bar(c, x + 6, x + 10, ly, K)


def menu_separator(c, x, y):
    c.box(x + 2, y + 1, x + 12, y + 12, K, WHITE)
    text_bar(c, x + 4, x + 10, y + 3, K)
    c.hline(x + 3, x + 11, y + 6, GRAY)
    c.hline(x + 3, x + 11, y + 7, WHITE)
    text_bar(c, x + 4, x + 10, y + 10, K)


def object_menu(c, x, y):
    c.box(x + 2, y + 1, x + 12, y + 12, K, WHITE)
    c.sprite(x, y, [
        "...............",
        "...............",
        "...............",
        ".......kkk.....",
        "......kCCkk....",
        ".....kkkkBk....",
        ".....kCCkBk....",
        ".....kCCkk.....",
        ".....kkkk......",
    ])
    text_bar(c, x + 4, x + 10, y + 10, K)


def menu_row(c, x, y):
    c.box(x, y + 4, x + 14, y + 9, K, SILVER)
    text_bar(c, x + 2, x + 4, y + 6, K)
    text_bar(c, x + 6, x + 8, y + 6, K)
    text_bar(c, x + 10, x + 12, y + 6, K)


def popup_menu(c, x, y):
    menu_panel(c, x, y, 3, top=1)
    for i in range(3):
        c.vline(x + 10 + i - 2, y + 6 - (2 - i), y + 6 + (2 - i), K)


def class_defines(c, x, y):
    c.box(x + 4, y + 1, x + 10, y + 4, K, PURPLE)
    c.vline(x + 7, y + 5, y + 7, K)
    c.hline(x + 3, x + 11, y + 7, K)
    c.vline(x + 3, y + 7, y + 8, K)
    c.vline(x + 11, y + 7, y + 8, K)
    c.box(x, y + 9, x + 6, y + 12, K, MAGENTA)
    c.box(x + 8, y + 9, x + 14, y + 12, K, MAGENTA)


def function_name(c, x, y):
    c.sprite(x, y, [
        "...............",
        "......BBB......",
        ".....BB........",
        ".....BB........",
        "...BBBBBB......",
        ".....BB..k...k.",
        ".....BB...k.k..",
        ".....BB....k...",
        ".....BB...k.k..",
        ".....BB..k...k.",
        ".....BB........",
        "...BB..........",
        "...............",
    ])


def library_name(c, x, y):
    c.sprite(x, y, [
        "...............",
        "....kkkkkkkkk..",
        "...kmmmmmmmmk..",
        "..kmmmmmmmmkk..",
        "..kmmYYYYmmkk..",
        "..kmmmmmmmmkk..",
        "..kmmYYYYmmkk..",
        "..kmmmmmmmmkk..",
        "..kmmmmmmmmkk..",
        "..kmmmmmmmmkk..",
        "..kmmmmmmmmk...",
        "..kwwwwwwwwk...",
        "..kkkkkkkkk....",
    ])


def cylinder(c, x, y, body=SILVER):
    c.fill(x + 1, y + 3, x + 9, y + 10, body)
    c.vline(x + 1, y + 3, y + 10, K)
    c.vline(x + 9, y + 3, y + 10, K)
    c.ellipse(x + 1, y + 1, x + 9, y + 4, K, WHITE)
    c.ellipse(x + 1, y + 9, x + 9, y + 12, K, body)
    c.fill(x + 2, y + 9, x + 8, y + 10, body)


def include_arrow(c, x, y):
    c.sprite(x, y, [
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...........g...",
        "...........gg..",
        ".......ggggGGg.",
        ".......gGGGGGGg",
        ".......ggggGGg.",
        "...........gg..",
        "...........g...",
    ])


def db_include(c, x, y):
    cylinder(c, x, y)
    include_arrow(c, x, y)


def include_file(c, x, y):
    sheet(c, x, y, 0, 1, 9, 11)
    include_arrow(c, x, y)


def res_bitmap(c, x, y):
    picture(c, x, y)


def res_cursor(c, x, y):
    c.sprite(x, y, [
        "...............",
        "....k..........",
        "....kk.........",
        "....kwk........",
        "....kwwk.......",
        "....kwwwk......",
        "....kwwwwk.....",
        "....kwwwwwk....",
        "....kwwwkkkk...",
        "....kwkwk......",
        "....kk.kwk.....",
        "....k..kwk.....",
        "........kk.....",
    ])


def res_icon(c, x, y):
    c.box(x + 1, y + 1, x + 13, y + 12, K, TEAL)
    c.sprite(x, y, [
        "...............",
        "...............",
        ".......Y.......",
        "......YRY......",
        ".....YRRRY.....",
        "....YRRRRRY....",
        "...YRRRRRRRY...",
        "....YRRRRRY....",
        ".....YRRRY.....",
        "......YRY......",
        ".......Y.......",
    ])


def datetime_format(c, x, y):
    c.box(x + 1, y + 1, x + 13, y + 12, K, WHITE)
    c.fill(x + 2, y + 2, x + 12, y + 4, RED)
    for gy in (y + 6, y + 8, y + 10):
        for gx in range(x + 3, x + 12, 2):
            c.set(gx, gy, K)


def input_mask_format(c, x, y):
    c.box(x, y + 3, x + 14, y + 10, K, WHITE)
    for gx in (x + 2, x + 6, x + 10):
        c.hline(gx, gx + 2, y + 8, K)
    letter(c, x + 2, y + 2 + 2, '0', NAVY)


def number_format(c, x, y):
    c.box(x, y + 3, x + 14, y + 11, K, WHITE)
    letter(c, x + 2, y + 5, '0', NAVY)
    c.set(x + 6, y + 9, K)
    letter(c, x + 8, y + 5, '0', NAVY)
    c.set(x + 12, y + 9, K)


def functions_section(c, x, y):
    folder(c, x, y)
    c.sprite(x, y + 4, [
        "...............",
        "........BB.....",
        ".......B.......",
        "......BBBB.....",
        ".......B.......",
        ".......B.......",
        "......B........",
    ])
