"""PNG reading and writing with zlib alone, and the comparison of two renderings.

  pngio.py compare A.png B.png   prints "max M mean N" (premultiplied 8-bit levels, every channel)

Reads 8- and 16-bit greyscale, grey+alpha, RGB, RGBA and palette pictures, not interlaced.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def write_png(path, width, height, rgba):
    """rgba: a function (x, y) -> (r, g, b, a), straight 8-bit."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(rgba(x, y)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_png(path):
    """(width, height, pixels): pixels a list of straight 8-bit (r, g, b, a) rows."""
    data = open(path, "rb").read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG")
    at, idat, palette, transparency = 8, b"", None, None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if interlace:
        raise ValueError(f"{path}: interlaced PNG")
    raw = zlib.decompress(idat)
    channels = CHANNELS[colour]
    bpp = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    previous = bytearray(stride)
    rows, at = [], 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, _paeth(a, b, c))[kind]) & 0xFF
        previous = line
        if depth == 16:
            samples = [line[i] for i in range(0, stride, 2)]  # the high byte
        elif depth == 8:
            samples = list(line)
        else:
            per = 8 // depth
            samples = [(line[i // per] >> (8 - depth * (i % per + 1))) & ((1 << depth) - 1) for i in range(width)]
        row = []
        for x in range(width):
            s = samples[x * channels:(x + 1) * channels]
            if colour == 0:
                v = s[0] * 255 // ((1 << depth) - 1) if depth < 8 else s[0]
                row.append((v, v, v, 255))
            elif colour == 2:
                row.append((s[0], s[1], s[2], 255))
            elif colour == 3:
                alpha = transparency[s[0]] if transparency and s[0] < len(transparency) else 255
                row.append(palette[s[0]] + (alpha,))
            elif colour == 4:
                row.append((s[0], s[0], s[0], s[1]))
            else:
                row.append(tuple(s))
        rows.append(row)
    return width, height, rows


def compare(a_path, b_path):
    """(max, mean) of the differences of premultiplied levels; sizes must match."""
    wa, ha, a = read_png(a_path)
    wb, hb, b = read_png(b_path)
    if (wa, ha) != (wb, hb):
        raise ValueError(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    worst, total = 0, 0
    for ra, rb in zip(a, b):
        for pa, pb in zip(ra, rb):
            for c in range(4):
                va = pa[c] if c == 3 else round(pa[c] * pa[3] / 255)
                vb = pb[c] if c == 3 else round(pb[c] * pb[3] / 255)
                d = abs(va - vb)
                worst = max(worst, d)
                total += d
    return worst, total / (wa * ha * 4)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        worst, mean = compare(sys.argv[2], sys.argv[3])
        print(f"max {worst} mean {mean:.2f}")
    else:
        sys.exit(__doc__)
