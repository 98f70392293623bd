"""Faces of the outline tool bar and the database browser's bar, and the
button frames."""
from raster import (Canvas, K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW,
                    BLUE, MAGENTA, CYAN, WHITE)
from font import SMALL, draw_text
import arrange
import glyphs as g

CELL_W, CELL_H = 21, 18
PIC_W, PIC_H = 20, 17
DARK = (K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GRAY, BLUE, RED)


def page(c, x, y, ox=4, oy=1, w=11, h=14):
    g.sheet(c, x, y, ox, oy, w, h)


def new_face(c, x, y):
    page(c, x, y)
    c.sprite(x, y, ["................Y...", "..............Y.Y.Y.", "...............YYY..",
                    "..............YYwYY.", "...............YYY..", "..............Y.Y.Y."])


def open_face(c, x, y):
    c.sprite(x, y, [
        "....................",
        "............kkk.....",
        "...........k...k.k..",
        "................kk..",
        "..kkkk.........kkk..",
        ".kYwYwk.............",
        ".kwYwYwkkkkkkk......",
        ".kYwYwYwYwYwYk......",
        ".kwYwYwYwYwYwk......",
        ".kYwYkkkkkkkkkkk....",
        ".kwYkoooooooooook...",
        ".kYkoooooooooook....",
        ".kwkooooooooook.....",
        ".kkoooooooooook.....",
        ".kkkkkkkkkkkkk......",
    ])


def save_face(c, x, y):
    c.box(x + 3, y + 1, x + 16, y + 15, K, NAVY)
    c.fill(x + 5, y + 2, x + 14, y + 7, WHITE)
    g.text_bar(c, x + 6, x + 13, y + 4)
    c.fill(x + 6, y + 10, x + 13, y + 14, SILVER)
    c.fill(x + 11, y + 11, x + 12, y + 13, NAVY)


def cut_face(c, x, y):
    c.sprite(x, y, [
        "....................",
        "......k.....k.......",
        "......k.....k.......",
        "......kk...kk.......",
        ".......k...k........",
        ".......kk.kk........",
        "........k.k.........",
        ".........k..........",
        "........n.n.........",
        "......nnn.nnn.......",
        ".....n..n.n..n......",
        ".....n..n.n..n......",
        ".....n..n.n..n......",
        "......nn...nn.......",
    ])


def copy_face(c, x, y):
    page(c, x, y, 2, 1, 9, 10)
    page(c, x, y, 8, 5, 9, 10)


def paste_face(c, x, y):
    c.box(x + 2, y + 2, x + 12, y + 15, K, OLIVE)
    c.box(x + 5, y + 1, x + 9, y + 3, K, SILVER)
    page(c, x, y, 8, 5, 9, 10)


def undo_face(c, x, y):
    c.sprite(x, y, [
        "....................",
        "....................",
        "....k...............",
        "...kk...............",
        "..kBkkkkkkkk........",
        ".kBBBBBBBBBBkk......",
        "..kBkkkkkkkkBBk.....",
        "...kk.......kkBk....",
        "....k.........kBk...",
        "...............kBk..",
        "...............kBk..",
        "...............kBk..",
        "..............kBk...",
        "............kkBk....",
        "...........kBBk.....",
        "...........kkk......",
    ])


def magnifier(c, x, y):
    c.ellipse(x + 3, y + 1, x + 11, y + 9, K, CYAN)
    c.set(x + 5, y + 3, WHITE)
    c.set(x + 6, y + 3, WHITE)
    c.set(x + 5, y + 4, WHITE)
    for i in range(5):
        c.fill(x + 10 + i, y + 9 + i, x + 11 + i, y + 10 + i, MAROON)


def find_face(c, x, y):
    magnifier(c, x, y)


def change_face(c, x, y):
    magnifier(c, x, y)
    c.sprite(x, y, [
        "...................",
        "...............kk..",
        "..............kYYk.",
        ".............kYYk..",
        "............kYYk...",
        "...........kYYk....",
        "...........kkk.....",
    ])


def small_window(c, x, y, x0=2, y0=2, x1=15, y1=14, title=NAVY):
    c.box(x + x0, y + y0, x + x1, y + y1, K, WHITE)
    c.fill(x + x0 + 1, y + y0 + 1, x + x1 - 1, y + y0 + 2, title)
    c.hline(x + x0 + 1, x + x1 - 1, y + y0 + 3, K)


def show_window_face(c, x, y):
    small_window(c, x, y)
    c.fill(x + 12, y + 8, x + 18, y + 10, GREEN)
    c.fill(x + 14, y + 6, x + 16, y + 12, GREEN)


def hide_window_face(c, x, y):
    small_window(c, x, y)
    c.fill(x + 12, y + 8, x + 18, y + 10, RED)


def current_window_face(c, x, y):
    small_window(c, x, y)
    g.res_cursor(c, x + 6, y + 4)


def outline_lines(c, x, y, x0, y0, n=4):
    for i in range(n):
        indent = (0, 2, 2, 4, 0)[i % 5]
        c.set(x + x0 + indent, y + y0 + 3 * i, K)
        c.hline(x + x0 + indent + 2, x + x0 + indent + 7, y + y0 + 3 * i, NAVY)


def outline_options_face(c, x, y):
    c.box(x + 2, y + 1, x + 16, y + 15, K, WHITE)
    outline_lines(c, x, y, 4, 3)
    c.box(x + 12, y + 9, x + 18, y + 15, K, YELLOW)
    c.hline(x + 13, x + 17, y + 12, K)
    c.vline(x + 15, y + 10, y + 14, K)


def browser_face(c, x, y):
    for i, colour in enumerate((MAROON, NAVY, GREEN)):
        bx = x + 3 + i * 5
        c.box(bx, y + 2, bx + 4, y + 15, K, colour)
        c.hline(bx + 1, bx + 3, y + 4, YELLOW)


def tools_face(c, x, y):
    c.box(x + 2, y + 1, x + 17, y + 15, K, SILVER)
    for j in range(3):
        for i in range(3):
            g.raised(c, x + 3 + i * 5, y + 2 + j * 4 + 1, x + 6 + i * 5, y + 4 + j * 4 + 1)
    c.set(x + 4, y + 4, K)
    c.hline(x + 9, x + 11, y + 4, K)


def class_editor_face(c, x, y):
    g.class_defines(c, x + 2, y + 2)


def new_view_face(c, x, y):
    c.box(x + 2, y + 1, x + 14, y + 15, K, WHITE)
    outline_lines(c, x, y, 3, 3)
    c.sprite(x, y + 9, ["................Y...", "..............Y.Y.Y.", "...............YYY..",
                        "..............YYwYY.", "...............YYY..", "..............Y.Y.Y."])


def view_of(cell_draw):
    """An outline view of one kind of items: a sheet of lines and the kind's picture."""
    def f(c, x, y):
        c.box(x + 1, y + 1, x + 12, y + 15, K, WHITE)
        outline_lines(c, x, y, 2, 3, 4)
        cell = Canvas(15, 14)
        cell_draw(cell, 0, 0)
        c.blit(cell, x + 5, y + 3)
    return f


def local_of(cell_draw):
    """A local view: the kind's picture on a small form."""
    def f(c, x, y):
        small_window(c, x, y, 1, 1, 10, 11, TEAL)
        cell = Canvas(15, 14)
        cell_draw(cell, 0, 0)
        c.blit(cell, x + 5, y + 3)
    return f


def actions_picture(c, x, y):
    c.sprite(x, y, [
        "...............",
        "........YYYk...",
        ".......YYYk....",
        "......YYYk.....",
        ".....YYYk......",
        "....YYYYYYYk...",
        ".......YYk.....",
        "......YYk......",
        ".....YYk.......",
        "....YYk........",
        "...YYk.........",
        "...Yk..........",
    ])


def static_var_picture(c, x, y):
    g.variable('number')(c, x, y)
    c.box(x + 9, y, x + 14, y + 5, K, RED)


def constant_picture(c, x, y):
    g.constant('number')(c, x, y)


def people_face(c, x, y):
    for ox, shirt in ((2, NAVY), (9, MAROON)):
        c.ellipse(x + ox + 2, y + 2, x + ox + 6, y + 6, K, YELLOW)
        c.box(x + ox, y + 8, x + ox + 8, y + 15, K, shirt)


def report_face(c, x, y):
    page(c, x, y, 3, 1, 13, 15)
    c.fill(x + 6, y + 10, x + 7, y + 14, BLUE)
    c.fill(x + 9, y + 7, x + 10, y + 14, RED)
    c.fill(x + 12, y + 9, x + 13, y + 14, GREEN)


def query_face(c, x, y):
    g.vantor_table(c, x + 2, y + 1)


def arrange_face(command):
    return lambda c, x, y: arrange.draw(c, x, y, PIC_W, PIC_H, command)


def compile_face(c, x, y):
    page(c, x, y, 2, 1, 11, 14)
    c.sprite(x, y, [
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        ".................gg.",
        "................ggg.",
        "...............ggg..",
        "..........gg..ggg...",
        "..........ggggggg...",
        "...........ggggg....",
        "............ggg.....",
    ])


def user_mode_face(c, x, y):
    for i in range(8):
        c.vline(x + 6 + i, y + 1 + i, y + 15 - i, GREEN)
    c.line(x + 5, y + 1, x + 14, y + 8, K)
    c.line(x + 5, y + 15, x + 14, y + 8, K)
    c.vline(x + 5, y + 1, y + 15, K)


FACES = {  # (cell, strip) -> picture
    (0, 0): new_face, (1, 0): open_face, (2, 0): save_face, (3, 0): cut_face, (4, 0): copy_face,
    (5, 0): paste_face, (6, 0): undo_face, (7, 0): find_face, (8, 0): change_face, (9, 0): show_window_face,
    (10, 0): hide_window_face, (4, 1): current_window_face, (11, 0): outline_options_face,
    (12, 0): browser_face, (13, 0): tools_face, (1, 1): class_editor_face, (0, 1): new_view_face,
    (5, 1): local_of(g.variable('number')), (6, 1): local_of(g.function_name), (7, 1): local_of(actions_picture),
    (8, 1): local_of(g.form_window), (9, 1): view_of(g.variable('string')), (10, 1): view_of(g.function_name),
    (11, 1): view_of(actions_picture), (12, 1): view_of(g.class_defines), (13, 1): view_of(constant_picture),
    (0, 2): local_of(static_var_picture), (0, 3): people_face, (2, 1): report_face, (3, 1): query_face,
    (3, 2): arrange_face(921), (4, 2): arrange_face(920), (5, 2): arrange_face(919), (6, 2): arrange_face(915),
    (7, 2): arrange_face(914), (8, 2): arrange_face(913), (9, 2): arrange_face(917), (10, 2): arrange_face(916),
    (11, 2): arrange_face(910), (12, 2): arrange_face(912), (13, 2): arrange_face(911),
    (2, 2): compile_face, (1, 2): user_mode_face,
}


def database_face(c, x, y):
    g.cylinder(c, x + 4, y + 2, SILVER)


def disconnect_face(c, x, y):
    g.cylinder(c, x + 2, y + 2, SILVER)
    c.line(x + 11, y + 5, x + 18, y + 12, RED)
    c.line(x + 12, y + 5, x + 18, y + 11, RED)
    c.line(x + 18, y + 5, x + 11, y + 12, RED)
    c.line(x + 17, y + 5, x + 11, y + 11, RED)


def execute_face(c, x, y):
    actions_picture(c, x + 3, y + 2)


def plan_face(c, x, y):
    c.box(x + 7, y + 1, x + 12, y + 4, K, YELLOW)
    c.vline(x + 9, y + 5, y + 7, K)
    c.hline(x + 4, x + 15, y + 7, K)
    for bx in (x + 2, x + 13):
        c.vline(bx + 2, y + 7, y + 9, K)
        c.box(bx, y + 10, bx + 4, y + 13, K, CYAN)


def columns_face(c, x, y):
    c.box(x + 2, y + 2, x + 17, y + 14, K, WHITE)
    c.fill(x + 3, y + 3, x + 16, y + 5, SILVER)
    for gx in (x + 7, x + 12):
        c.vline(gx, y + 3, y + 13, K)
    c.fill(x + 8, y + 6, x + 11, y + 13, CYAN)


BROWSER_FACES = [database_face, disconnect_face, execute_face, plan_face, columns_face, cut_face, copy_face,
                 paste_face]


def _faces(width, height, placed):
    c = Canvas(width, height, SILVER)
    for (cell, strip), draw in placed.items():
        pic = Canvas(PIC_W, PIC_H)
        draw(pic, 0, 0)
        c.blit(pic, cell * CELL_W, strip * CELL_H)
    return c


def normal_faces():
    return _faces(310, 110, FACES)


def disabled_faces():
    """The era's etched look: the dark pixels of each picture in grey, with a white copy below and to the right."""
    normal = normal_faces()
    out = Canvas(310, 110, SILVER)
    dark = [[normal.px[y][x] in DARK for x in range(310)] for y in range(110)]
    for y in range(109):
        for x in range(309):
            if dark[y][x] and (x + 1) % CELL_W < PIC_W and (y + 1) % CELL_H < PIC_H:
                out.set(x + 1, y + 1, WHITE)
    for y in range(110):
        for x in range(310):
            if dark[y][x]:
                out.set(x, y, GRAY)
    return out


def checked_faces():
    """Checked: the picture on a white dither, the look of a button held down."""
    normal = normal_faces()
    out = Canvas(310, 110, SILVER)
    for y in range(110):
        for x in range(310):
            v = normal.px[y][x]
            if v == SILVER and (x % CELL_W) < PIC_W and (y % CELL_H) < PIC_H and (x + y) % 2 == 0:
                v = WHITE
            out.px[y][x] = v
    return out


def browser_normal():
    return _faces(200, 35, {(i, 0): f for i, f in enumerate(BROWSER_FACES)})


def browser_pressed():
    return browser_normal().shifted(1, 1, SILVER)


def _button(c, x, y, w, h, down):
    c.box(x, y, x + w - 1, y + h - 1, K, SILVER)
    if down:
        c.hline(x + 1, x + w - 2, y + 1, GRAY)
        c.vline(x + 1, y + 1, y + h - 2, GRAY)
    else:
        for i in (1, 2):
            c.hline(x + i, x + w - 1 - i, y + h - 1 - i, GRAY)
            c.vline(x + w - 1 - i, y + i, y + h - 1 - i, GRAY)
        c.hline(x + 1, x + w - 3, y + 1, WHITE)
        c.vline(x + 1, y + 1, y + h - 3, WHITE)


def frames():
    c = Canvas(90, 90, SILVER)
    _button(c, 4, 3, 48, 37, False)
    _button(c, 4, 44, 48, 37, True)
    _button(c, 61, 5, 25, 22, False)
    _button(c, 61, 33, 25, 22, True)
    return c
