"""The item-icon strip: cells of 15 x 14 at the pixel positions that the
outline's icon table names; pure red is transparent."""
from raster import Canvas, RED
import glyphs as g

WIDTH, HEIGHT = 248, 472

OBJECT_ROWS = [  # row y, object kind; the defaults cell is at x 59, the class cell at x 40
    (0, 'spin'), (41, 'line'), (59, 'toolbar'), (77, 'multiline'), (95, 'bkgd'), (113, 'field'),
    (131, 'table'), (149, 'form'), (167, 'push'), (185, 'check'), (203, 'radio'), (221, 'opt'),
    (239, 'list'), (257, 'combo'), (275, 'pict'), (293, 'hscroll'), (311, 'vscroll'), (329, 'cust'),
    (347, 'dialog'), (365, 'vantor'), (383, 'mdi'), (419, 'column'), (437, 'group'), (455, 'frame'),
]

TYPE_ROWS = [(41, 'number'), (59, 'string'), (95, 'boolean'), (113, 'window'), (131, 'sql'),
             (149, 'file'), (167, 'long'), (185, 'datetime')]

CELLS = {
    (2, 5): g.inherited_mark, (21, 5): g.global_items, (40, 5): g.application, (229, 5): g.clone,
    (2, 41): g.on_message,
    (21, 23): g.menu_list, (21, 41): g.menu_column, (21, 59): g.menu_item, (21, 77): g.windows_menu,
    (21, 95): g.menu_separator, (21, 113): g.object_menu, (21, 131): g.menu_row, (21, 149): g.popup_menu,
    (40, 23): g.class_defines, (97, 23): g.section('K', g.MAROON), (78, 23): g.section('V', g.NAVY),
    (172, 23): g.functions_section, (172, 41): g.function_name, (172, 59): g.library_name,
    (135, 41): g.db_include, (135, 59): g.include_file,
    (210, 23): g.section('R', g.GREEN), (210, 41): g.res_bitmap, (210, 59): g.res_cursor, (210, 77): g.res_icon,
    (116, 41): g.datetime_format, (116, 59): g.input_mask_format, (116, 77): g.number_format,
}


def cells():
    out = dict(CELLS)
    for y, kind in TYPE_ROWS:
        out[(78, y)] = g.variable(kind)
        out[(97, y)] = g.constant(kind)
        out[(191, y)] = g.parameter(kind)
    for y, kind in OBJECT_ROWS:
        draw = g.OBJECTS[kind]
        out[(153, y)] = draw
        out[(59, y)] = g.defaults_of(draw)
        if y != 0:  # (40, 0) would cover the application cell; a class cell at y 0 is drawn from y 23
            out[(40, y)] = g.class_of(draw)
        if y == 0:  # cells at y 0 are drawn from y 23
            out[(153, 23)] = draw
            out[(59, 23)] = g.defaults_of(draw)
    return out


def item_strip():
    c = Canvas(WIDTH, HEIGHT, RED)
    placed = []
    for (x, y), draw in sorted(cells().items()):
        cell = Canvas(g.W, g.H)
        draw(cell, 0, 0)
        c.blit(cell, x, y)
        placed.append((x, y))
    return c
