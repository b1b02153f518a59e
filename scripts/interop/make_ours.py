"""Writes our documents for the check as descriptions (JSON) with their pictures, into DIR:
every blend mode, opacity, hidden layers, offsets, drop shadows with a blend, text, and
rotated and adjusted layers.

  make_ours.py DIR     prints the names of the descriptions written
"""
import json
import os
import sys

from pngio import write_png

MODES = ["Normal", "Produit", "Superposition", "Écran", "Lumière douce", "Lumière crue", "Densité couleur -",
         "Densité couleur +", "Différence", "Éclaircir", "Assombrir", "Couleur", "Luminosité", "Exclusion", "Teinte",
         "Saturation", "Addition", "Destination dans", "Destination hors", "Source au-dessus",
         "Destination au-dessus"]


def pictures(folder):
    write_png(os.path.join(folder, "backdrop.png"), 126, 64,
              lambda x, y: (x * 2 % 256, 255 - y * 4, (x * y) % 256, 255))
    write_png(os.path.join(folder, "stripe.png"), 6, 64,
              lambda x, y: (255 - y * 3, 40 + x * 30, y * 4 % 256, 90 + y * 2))
    write_png(os.path.join(folder, "photo.png"), 30, 20,
              lambda x, y: (x * 8, 200 - y * 9, 90, 255 if (x + y) % 7 else 180))


def disc(radius, rgb):
    def colour(x, y):
        d = ((x - radius) ** 2 + (y - radius) ** 2) ** 0.5
        return rgb + (round(max(0.0, min(1.0, radius - d)) * 230),)
    return colour


def peer_pictures(folder):
    """The pictures the other programs' files are made of."""
    write_png(os.path.join(folder, "backdrop96.png"), 96, 64,
              lambda x, y: (x * 255 // 96, 255 - y * 4, 128 + (x * 9) % 128, 255))
    write_png(os.path.join(folder, "stripe4.png"), 4, 64,
              lambda x, y: (255 - y * 3, y * 4, 128 + x * 30, 100 + y * 2))
    for name, radius, rgb in [("red", 22, (230, 50, 25)), ("blue", 20, (25, 75, 230)), ("yellow", 18, (230, 230, 50)),
                              ("green", 16, (25, 230, 75)), ("small", 8, (0, 0, 0)), ("magenta", 10, (255, 0, 255))]:
        write_png(os.path.join(folder, f"disc_{name}.png"), 2 * radius, 2 * radius, disc(radius, rgb))


def image(name, x, y, **fields):
    return dict({"type": "image", "image": "photo.png", "name": name, "x": x, "y": y}, **fields)


def documents():
    modes = [{"type": "image", "image": "backdrop.png", "name": "Fond", "x": 63, "y": 32}]
    for i, mode in enumerate(MODES):
        modes.append({"type": "image", "image": "stripe.png", "name": mode, "x": 3 + 6 * i, "y": 32, "blend": mode,
                      "opacity": 1 if i % 2 == 0 else 0.6})
    yield "modes", {"width": 126, "height": 64, "background": None, "layers": modes}

    yield "layers", {"width": 96, "height": 64, "background": "#FFF0E8D8", "layers": [
        image("Café ☕", 20, 15, opacity=0.3),
        image("Caché", 40, 30, visible=False),
        image("Décalé 🎨", 71, 43, opacity=0.7, blend="Écran"),
        image("Dehors", 92, 60),
    ]}

    yield "shadows", {"width": 96, "height": 64, "background": "#FFE0D0C0", "layers": [
        image("Produit", 25, 22, blend="Produit", shadowColor="#C0102040", shadowBlur=8),
        image("Moitié", 60, 30, opacity=0.5, shadowColor="#FF000000", shadowDx=-6, shadowDy=5),
        image("Écran net", 50, 48, blend="Écran", shadowColor="#FF203080", shadowBlur=0, shadowDx=4, shadowDy=-3),
    ]}

    yield "text", {"width": 120, "height": 64, "background": "#FF406080", "layers": [
        image("Tourné", 40, 32, rotation=0.4, scale=1.3, adjust={"brightness": 0.2, "saturation": -0.5}),
        {"type": "text", "name": "Titre", "text": "Été", "x": 70, "y": 30, "fontSize": 34, "opacity": 0.5,
         "color": "#FFF0C020", "shadowColor": "#FF000000", "shadowBlur": 4},
        {"type": "text", "name": "Teinte", "text": "Aa", "x": 95, "y": 45, "fontSize": 28, "blend": "Teinte",
         "color": "#FF20C040", "outlineColor": "#FF000000", "outlineWidth": 2},
    ]}


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pictures(folder)
    peer_pictures(folder)
    for name, document in documents():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(document, out, ensure_ascii=False, indent=1)
        print(name)
