#!/usr/bin/env python3
"""An independent reader of OpenRaster files, written from the published format description
with Python's zipfile, zlib and xml modules only (Pillow, when installed, also decodes each PNG).

  ora_check.py FILE.ora...        validates each file; exit status 1 when one fails
  ora_check.py --make-samples DIR writes a few files the way other writers lay them out

Checks: the first entry is "mimetype", stored uncompressed, holding "image/openraster";
stack.xml parses and its root is <image> with positive w and h; every layer's src is a relative
path to an entry of the archive; every PNG has a valid signature, chunk CRCs and IHDR, and its
image data inflates to exactly the bytes its size and colour type need; mergedimage.png has the
image's size; the thumbnail is at most 256 px.
"""
import io
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def png_size(data, what):
    """Checks a PNG fully and gives (width, height)."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{what}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError(f"{what}: bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        raise ValueError(f"{what}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if interlace == 0:
        row = (width * CHANNELS[colour] * depth + 7) // 8 + 1
        if len(zlib.decompress(idat)) != row * height:
            raise ValueError(f"{what}: image data does not match {width} x {height}")
    try:
        from PIL import Image  # a second, independent decoder when the system has one
        with Image.open(io.BytesIO(data)) as image:
            image.load()
            if image.size != (width, height):
                raise ValueError(f"{what}: Pillow reads {image.size}")
    except ImportError:
        pass
    return width, height


def check(path):
    with zipfile.ZipFile(path) as archive:
        first = archive.infolist()[0]
        if first.filename != "mimetype" or first.compress_type != zipfile.ZIP_STORED:
            raise ValueError("the first entry must be mimetype, stored")
        if archive.read("mimetype") != b"image/openraster":
            raise ValueError("mimetype is not image/openraster")
        if archive.testzip() is not None:
            raise ValueError("an entry fails its CRC")
        root = ET.fromstring(archive.read("stack.xml"))
        if root.tag != "image":
            raise ValueError("the root of stack.xml is not <image>")
        w, h = int(root.get("w")), int(root.get("h"))
        if w <= 0 or h <= 0:
            raise ValueError("the image size must be positive")
        names = set(archive.namelist())
        layers = root.findall(".//layer")
        for layer in layers:
            src = layer.get("src", "")
            if src.startswith("/") or ".." in src.split("/") or src not in names:
                raise ValueError(f"layer {layer.get('name')!r}: src {src!r} is not an entry")
            float(layer.get("x", "0")), float(layer.get("y", "0"))
            if not 0 <= float(layer.get("opacity", "1")) <= 1:
                raise ValueError(f"layer {layer.get('name')!r}: opacity out of range")
            png_size(archive.read(src), src)
        if "mergedimage.png" in names and png_size(archive.read("mergedimage.png"), "mergedimage.png") != (w, h):
            raise ValueError("mergedimage.png does not have the image's size")
        if "Thumbnails/thumbnail.png" in names:
            tw, th = png_size(archive.read("Thumbnails/thumbnail.png"), "thumbnail")
            if max(tw, th) > 256:
                raise ValueError("the thumbnail is larger than 256 px")
        return f"{len(layers)} layers, {w} x {h}"


def solid_png(width, height, rgba, depth=8):
    """A PNG written by hand: colour type 6 at 8 or 16 bits."""
    pixel = bytes(rgba) if depth == 8 else b"".join(struct.pack(">H", c * 257) for c in rgba)
    raw = b"".join(b"\x00" + pixel * width for _ in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def make_samples(folder):
    """Files as other writers lay them out: everything deflated but the mimetype, nested stacks,
    hidden layers, 16-bit layers, no merged image or thumbnail."""
    import os
    os.makedirs(folder, exist_ok=True)
    samples = {
        "nested_16bit.ora": (
            '<image w="64" h="48"><stack>'
            '<layer name="top" src="data/top.png" x="8" y="4" composite-op="svg:screen"/>'
            '<stack name="group" x="4" y="4" opacity="0.5">'
            '<layer name="deep" src="data/deep.png" composite-op="svg:hue"/></stack>'
            '<layer name="hidden" src="data/deep.png" visibility="hidden"/>'
            '<layer name="bottom" src="data/bottom.png"/></stack></image>',
            {"data/top.png": solid_png(16, 16, (255, 0, 0, 255), 16),
             "data/deep.png": solid_png(32, 24, (0, 255, 0, 128)),
             "data/bottom.png": solid_png(64, 48, (20, 40, 60, 255))}),
        "minimal.ora": (
            '<image w="10" h="10"><stack><layer src="data/a.png"/></stack></image>',
            {"data/a.png": solid_png(10, 10, (0, 0, 255, 255))}),
    }
    for name, (stack, pictures) in samples.items():
        with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("mimetype", "image/openraster", compress_type=zipfile.ZIP_STORED)
            archive.writestr("stack.xml", '<?xml version="1.0" encoding="UTF-8"?>\n' + stack)
            for path, data in pictures.items():
                archive.writestr(path, data)
        print(os.path.join(folder, name))


def main(args):
    if len(args) == 2 and args[0] == "--make-samples":
        make_samples(args[1])
        return 0
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    failed = 0
    for path in args:
        try:
            print(f"ok: {path}: {check(path)}")
        except Exception as error:  # every fault of a file is reported the same way
            print(f"FAILED: {path}: {error}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
