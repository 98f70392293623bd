"""A small indexed-colour canvas and writers for .bmp, .ico and .cur files.

Pixels hold an index into the 16-colour palette below, or None where an
icon or cursor is transparent.
"""
import struct

# The 16 colours of the era's displays, in their usual palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# One letter per colour, for pictures written as rows of text.
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
LETTERS = {
    'k': K, 'm': MAROON, 'g': GREEN, 'o': OLIVE, 'n': NAVY, 'p': PURPLE,
    't': TEAL, 's': SILVER, 'd': GRAY, 'R': RED, 'G': LIME, 'Y': YELLOW,
    'B': BLUE, 'M': MAGENTA, 'C': CYAN, 'w': WHITE,
}


class Canvas:
    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def fill(self, x0, y0, x1, y1, c):
        """Fills the rectangle from (x0, y0) to (x1, y1), both corners inside."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, edge, inside):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, edge)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, x0, y0, x1, y1, edge, inside=None):
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        rx, ry = (x1 - x0) / 2.0 + 0.5, (y1 - y0) / 2.0 + 0.5
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    inner = (((x - cx) / max(rx - 1, 0.5)) ** 2 + ((y - cy) / max(ry - 1, 0.5)) ** 2) <= 1.0
                    if inner and inside is not None:
                        self.set(x, y, inside)
                    elif not inner:
                        self.set(x, y, edge)

    def sprite(self, x, y, rows, remap=None):
        """Draws rows of colour letters; '.' and ' ' leave the pixel alone."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in '. ':
                    continue
                c = LETTERS[ch]
                if remap:
                    c = remap.get(c, c)
                self.set(x + i, y + j, c)

    def blit(self, src, x, y, scale=1):
        """Copies another canvas; its transparent pixels leave ours alone."""
        for j in range(src.height):
            for i in range(src.width):
                c = src.px[j][i]
                if c is None:
                    continue
                for b in range(scale):
                    for a in range(scale):
                        self.set(x + i * scale + a, y + j * scale + b, c)

    def map(self, fn):
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.px[y][x] = fn(self.px[y][x])
        return out

    def shifted(self, dx, dy, fill=None):
        out = Canvas(self.width, self.height, fill)
        out.blit(self, dx, dy)
        return out

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                out.px[j][i] = self.px[y + j][x + i]
        return out


def _rows_bottom_up(canvas, pack_row):
    return b''.join(pack_row(canvas.px[y]) for y in range(canvas.height - 1, -1, -1))


def _pad4(b):
    return b + b'\0' * (-len(b) % 4)


def _pack4(row, background=0):
    vals = [background if c is None else c for c in row]
    if len(vals) % 2:
        vals.append(0)
    return _pad4(bytes((vals[i] << 4) | vals[i + 1] for i in range(0, len(vals), 2)))


def _pack1(bits):
    out = bytearray((len(bits) + 7) // 8)
    for i, b in enumerate(bits):
        if b:
            out[i >> 3] |= 0x80 >> (i & 7)
    return _pad4(bytes(out))


def _info_header(width, height, bits, image_size, colors):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 0, 0, colors, 0)


def _palette(colors):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colors)


def bmp_bytes(canvas, mono=False):
    """A 16-colour bitmap, or with mono a two-colour one (white = 1)."""
    if mono:
        bits = _rows_bottom_up(canvas, lambda row: _pack1([c == WHITE for c in row]))
        head = _info_header(canvas.width, canvas.height, 1, len(bits), 2) + _palette([(0, 0, 0), (255, 255, 255)])
    else:
        bits = _rows_bottom_up(canvas, _pack4)
        head = _info_header(canvas.width, canvas.height, 4, len(bits), 16) + _palette(PALETTE)
    off = 14 + len(head)
    return struct.pack('<2sIHHI', b'BM', off + len(bits), 0, 0, off) + head + bits


def ico_bytes(canvas):
    """A 16-colour icon of one image; None pixels are transparent."""
    xor = _rows_bottom_up(canvas, _pack4)
    andm = _rows_bottom_up(canvas, lambda row: _pack1([c is None for c in row]))
    head = _info_header(canvas.width, canvas.height * 2, 4, len(xor) + len(andm), 16) + _palette(PALETTE)
    image = head + xor + andm
    entry = struct.pack('<BBBBHHII', canvas.width, canvas.height, 16, 0, 1, 4, len(image), 6 + 16)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def cur_bytes(canvas, hot_x, hot_y):
    """A monochrome cursor: BLACK, WHITE, None (transparent) or 'invert'."""
    xor = _rows_bottom_up(canvas, lambda row: _pack1([c in (WHITE, 'invert') for c in row]))
    andm = _rows_bottom_up(canvas, lambda row: _pack1([c is None or c == 'invert' for c in row]))
    head = _info_header(canvas.width, canvas.height * 2, 1, len(xor) + len(andm), 2)
    head += _palette([(0, 0, 0), (255, 255, 255)])
    image = head + xor + andm
    entry = struct.pack('<BBBBHHII', canvas.width, canvas.height, 2, 0, hot_x, hot_y, len(image), 6 + 16)
    return struct.pack('<HHH', 0, 2, 1) + entry + image
