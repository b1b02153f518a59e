"""Makes layered files with the installed image editor whose scripting runner is "kritarunner",
each with that program's own flattened export beside it (NAME.ora, NAME.png):

  kritarunner -s krita_make DIR NAME     (this folder on PYTHONPATH; NAME one of FILES)

One file a run: the runner sometimes crashes when one run makes several documents.

groups (isolated in other modes and opacities, pass-through, nested, hidden), every mode the
program writes under a standard name, 16-bit layers, and one of its own modes (an exception:
no standard defines it, we draw it as normal).
"""
import math
import os
import struct

from krita import InfoObject, Krita

W, H = 96, 64

# The program's mode identifiers it writes under a W3C name.
STANDARD_MODES = ["normal", "multiply", "screen", "overlay", "darken", "lighten", "dodge", "burn", "hard_light",
                  "soft_light_svg", "color", "hue", "saturation", "luminize", "add", "erase", "destination-in",
                  "destination-atop"]


def pixels(depth, w, h, colour):
    """BGRA pixel data (the program's order) from colour(x, y) -> straight (r, g, b, a) 0..1."""
    out = bytearray()
    for y in range(h):
        for x in range(w):
            r, g, b, a = colour(x, y)
            if depth == "U8":
                out += bytes(round(v * 255) for v in (b, g, r, a))
            else:
                out += struct.pack("<4H", *(round(v * 65535) for v in (b, g, r, a)))
    return bytes(out)


def paint(doc, parent, name, colour, rect=(0, 0, W, H), depth="U8", mode="normal", opacity=255, visible=True):
    node = doc.createNode(name, "paintlayer")
    x, y, w, h = rect
    node.setPixelData(pixels(depth, w, h, colour), x, y, w, h)
    node.setBlendingMode(mode)
    node.setOpacity(opacity)
    node.setVisible(visible)
    parent.addChildNode(node, None)
    return node


def group(doc, parent, name, mode="normal", opacity=255, pass_through=False, visible=True):
    node = doc.createGroupLayer(name)
    node.setBlendingMode(mode)
    node.setOpacity(opacity)
    node.setVisible(visible)
    if pass_through:
        node.setPassThroughMode(True)
    parent.addChildNode(node, None)
    return node


def backdrop(x, y):
    return (x / W, 1 - y / H, 0.5 + 0.5 * math.sin(x / 7), 1)


def disc(cx, cy, radius, rgb):
    def colour(x, y):
        d = math.hypot(x - cx, y - cy)
        return rgb + (max(0.0, min(1.0, radius - d)) * 0.9,)
    return colour


def save(doc, folder, name):
    doc.setBatchmode(True)
    doc.refreshProjection()
    doc.waitForDone()
    doc.saveAs(os.path.join(folder, name + ".ora"))
    doc.exportImage(os.path.join(folder, name + ".png"), InfoObject())
    print(name)


def groups(k, folder, depth="U8", name="k_groups"):
    doc = k.createDocument(W, H, name, "RGBA", depth, "", 72.0)
    root = doc.rootNode()
    paint(doc, root, "fond", backdrop, depth=depth)
    g = group(doc, root, "Groupe produit ½", mode="multiply", opacity=128)
    paint(doc, g, "rouge", disc(30, 30, 22, (0.9, 0.2, 0.1)), depth=depth)
    paint(doc, g, "bleu", disc(45, 34, 20, (0.1, 0.3, 0.9)), depth=depth, mode="screen")
    p = group(doc, root, "Traversant", pass_through=True)
    paint(doc, p, "incrustation", disc(70, 20, 18, (0.9, 0.9, 0.2)), depth=depth, mode="overlay")
    outer = group(doc, root, "Imbriqué", opacity=160)
    inner = group(doc, outer, "Teinte", mode="hue")
    paint(doc, inner, "vert", disc(70, 45, 16, (0.1, 0.9, 0.3)), depth=depth)
    paint(doc, outer, "gomme", disc(75, 50, 8, (0, 0, 0)), depth=depth, mode="erase")
    hidden = group(doc, root, "Caché", visible=False)
    paint(doc, hidden, "invisible", disc(20, 50, 10, (1, 0, 1)), depth=depth)
    save(doc, folder, name)


def modes(k, folder):
    doc = k.createDocument(W, H, "k_modes", "RGBA", "U8", "", 72.0)
    root = doc.rootNode()
    paint(doc, root, "fond", backdrop)
    width = W // len(STANDARD_MODES)
    for i, mode in enumerate(STANDARD_MODES):
        stripe = lambda x, y, i=i: (0.5 + 0.5 * math.cos(i + y / 9), y / H, 1 - y / H, 0.4 + 0.6 * (y % 16) / 15)
        paint(doc, root, mode, stripe, rect=(i * width, 0, width, H), mode=mode, opacity=255 if i % 2 else 180)
    save(doc, folder, "k_modes")


def own_mode(k, folder):
    doc = k.createDocument(W, H, "k_own_mode", "RGBA", "U8", "", 72.0)
    root = doc.rootNode()
    paint(doc, root, "fond", backdrop)
    paint(doc, root, "divide", disc(48, 32, 25, (0.6, 0.5, 0.9)), mode="divide")
    save(doc, folder, "k_own_mode")


FILES = {
    "k_groups": lambda k, folder: groups(k, folder),
    "k_groups_16bit": lambda k, folder: groups(k, folder, depth="U16", name="k_groups_16bit"),
    "k_modes": modes,
    "k_own_mode": own_mode,
}


def __main__(args):
    FILES[args[1]](Krita.instance(), args[0])
