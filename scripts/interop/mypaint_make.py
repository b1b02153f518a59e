"""Makes layered files with MyPaint's own library, headless, each with MyPaint's flattened export
beside it (NAME.ora, NAME.png), from the pictures our check writes:

  /usr/bin/python3 mypaint_make.py DIR

groups (isolated in other modes and opacities, pass-through, nested, hidden) and every mode
MyPaint writes under a standard name. Made in MyPaint's legacy colour handling (eotf 1.0,
compositing the stored values), the one MyPaint itself opens other editors' files in; one more
file, m_linear, is made in its default 2.x handling, which composes in linear light (an
exception: the file says so only in MyPaint's own namespace).
"""
import os
import sys

sys.path.insert(0, "/usr/lib/mypaint")
import lib.document  # noqa: E402
import lib.eotf  # noqa: E402
import lib.layer  # noqa: E402
import lib.mypaintlib as mpl  # noqa: E402
from lib.modes import ORA_MODES_BY_OPNAME  # noqa: E402

W, H = 96, 64


def paint(folder, picture, name, x=0, y=0, mode=mpl.CombineNormal, opacity=1.0, visible=True):
    layer = lib.layer.PaintingLayer(name=name)
    layer.load_surface_from_pixbuf_file(os.path.join(folder, picture), x, y)
    layer.mode, layer.opacity, layer.visible = mode, opacity, visible
    return layer


def group(name, children, mode=mpl.CombineNormal, opacity=1.0, pass_through=False, visible=True):
    stack = lib.layer.LayerStack(name=name)
    for child in children:  # top first
        stack.append(child)
    stack.mode = lib.modes.PASS_THROUGH_MODE if pass_through else mode
    stack.opacity, stack.visible = opacity, visible
    return stack


def save(doc, folder, name, layers):
    for layer in layers:  # top first
        doc.layer_stack.append(layer)
    doc.set_frame((0, 0, W, H))
    doc.set_frame_enabled(True)
    doc.save(os.path.join(folder, name + ".ora"))
    doc.save(os.path.join(folder, name + ".png"), alpha=True)
    doc.cleanup()
    print(name)


def groups(folder, name):
    doc = lib.document.Document()
    save(doc, folder, name, [
        group("Caché", [paint(folder, "disc_magenta.png", "invisible", 10, 40)], visible=False),
        group("Imbriqué", [
            paint(folder, "disc_small.png", "gomme", 66, 40, mode=mpl.CombineDestinationOut),
            group("Teinte", [paint(folder, "disc_green.png", "vert", 54, 29)], mode=mpl.CombineHue),
        ], opacity=0.6),
        group("Traversant", [paint(folder, "disc_yellow.png", "incrustation", 52, 2, mode=mpl.CombineOverlay)],
              pass_through=True),
        group("Groupe produit ½", [
            paint(folder, "disc_blue.png", "bleu", 25, 14, mode=mpl.CombineScreen),
            paint(folder, "disc_red.png", "rouge", 8, 8),
        ], mode=mpl.CombineMultiply, opacity=0.5),
        paint(folder, "backdrop96.png", "fond"),
    ])


def modes(folder):
    doc = lib.document.Document()
    ops = [op for op in ORA_MODES_BY_OPNAME if op.startswith("svg:")]
    width = W // len(ops)
    stripes = [paint(folder, "stripe4.png", op, i * width, 0, mode=ORA_MODES_BY_OPNAME[op],
                     opacity=1.0 if i % 2 else 0.7) for i, op in enumerate(ops)]
    save(doc, folder, "m_modes", list(reversed(stripes)) + [paint(folder, "backdrop96.png", "fond")])


if __name__ == "__main__":
    folder = sys.argv[1]
    lib.eotf.set_eotf(1.0)
    groups(folder, "m_groups")
    modes(folder)
    lib.eotf.set_eotf(lib.eotf.base_eotf())
    groups(folder, "m_linear")
