#!/usr/bin/env python3
"""Prepares the bundled font files under assets/fonts/ (run once; the result is committed).

Each family of the font gallery comes from the npm registry: the @expo-google-fonts packages ship
TTF files; the few families missing there come from @fontsource as WOFF2 subsets, converted to TTF
and merged with fontTools. Arial and Times New Roman are stood in for by the metric-compatible
Liberation Sans and Liberation Serif, copied from the system's fonts-liberation2 package.

Needs: npm, and fontTools with brotli (Debian: python3-fonttools python3-brotli).
Usage: scripts/prepare_fonts.py  (from anywhere; writes into the repository's assets/fonts/)
"""

import glob
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "fonts")

# Families shipped as TTF by @expo-google-fonts/<slug>; regular plus bold where the family has it.
EXPO = {
    "great-vibes": "Great Vibes",
    "pinyon-script": "Pinyon Script",
    "alex-brush": "Alex Brush",
    "parisienne": "Parisienne",
    "allura": "Allura",
    "italianno": "Italianno",
    "montecarlo": "MonteCarlo",
    "corinthia": "Corinthia",
    "petit-formal-script": "Petit Formal Script",
    "tangerine": "Tangerine",
    "imperial-script": "Imperial Script",
    "luxurious-script": "Luxurious Script",
    "ballet": "Ballet",
    "sacramento": "Sacramento",
    "dancing-script": "Dancing Script",
    "kaushan-script": "Kaushan Script",
    "aref-ruqaa": "Aref Ruqaa",
    "amiri": "Amiri",
    "reem-kufi": "Reem Kufi",
    "rakkas": "Rakkas",
    "marhey": "Marhey",
    "kufam": "Kufam",
    "qahiri": "Qahiri",
    "mirza": "Mirza",
    "blaka": "Blaka",
    "noto-nastaliq-urdu": "Noto Nastaliq Urdu",
}

# Families only @fontsource carries: WOFF2 subsets of weight 400, merged into one TTF.
FONTSOURCE = {
    "mrs-saint-delafield": ("Mrs Saint Delafield", ["latin", "latin-ext"]),
    "monsieur-la-doulaise": ("Monsieur La Doulaise", ["latin", "latin-ext"]),
    "gulzar": ("Gulzar", ["arabic", "latin", "latin-ext"]),
    "vibes": ("Vibes", ["arabic", "latin"]),
}

# Any licence file of the run holds the standard OFL 1.1 text (the first family's is used).
OFL_TEXT = os.path.join(OUT, "GreatVibes-OFL.txt")

LIBERATION_DIR = "/usr/share/fonts/truetype/liberation2"
LIBERATION = ["LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
              "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"]
LIBERATION_LICENCE = "/usr/share/doc/fonts-liberation2/copyright"


def file_stem(family):
    return family.replace(" ", "")


def npm_unpack(package, work):
    """Packs the package with npm and unpacks it into its own folder; returns that folder."""
    dest = os.path.join(work, package.replace("/", "_").replace("@", ""))
    os.makedirs(dest, exist_ok=True)
    name = subprocess.run(["npm", "pack", package, "--silent"], cwd=dest, check=True,
                          capture_output=True, text=True).stdout.strip().splitlines()[-1]
    with tarfile.open(os.path.join(dest, name)) as tar:
        tar.extractall(dest)
    return os.path.join(dest, "package")


def copy_licence(source, family):
    shutil.copyfile(source, os.path.join(OUT, file_stem(family) + "-OFL.txt"))


def write_licence_from_names(ttf, family):
    """The font's copyright and licence notice followed by the full OFL text, which it names."""
    from fontTools.ttLib import TTFont

    names = TTFont(ttf)["name"]
    notice = names.getDebugName(13) or ""
    if "Open Font License" not in notice:
        sys.exit(f"{family}: no licence file and no OFL notice in the font")
    with open(OFL_TEXT, encoding="utf-8") as ofl:
        body = ofl.read()
    body = body[body.index("-----"):]  # the licence proper, without another family's copyright
    with open(os.path.join(OUT, file_stem(family) + "-OFL.txt"), "w", encoding="utf-8") as out:
        out.write(f"{names.getDebugName(0)}\n\n{notice}\n\n{body}")


def prepare_expo(slug, family, work):
    pkg = npm_unpack("@expo-google-fonts/" + slug, work)
    # Newer packages keep each weight in its own folder, older ones lay the files out flat.
    found = 0
    for weight, style in (("400Regular", "Regular"), ("700Bold", "Bold")):
        files = glob.glob(os.path.join(pkg, "**", f"*_{weight}.ttf"), recursive=True)
        if files:
            shutil.copyfile(files[0], os.path.join(OUT, f"{file_stem(family)}-{style}.ttf"))
            found += 1
    if not found:
        sys.exit(f"no regular or bold TTF in @expo-google-fonts/{slug}")
    licence = os.path.join(pkg, "LICENSE_FONT")
    if os.path.exists(licence):
        copy_licence(licence, family)
    else:  # older packages carry no licence file: the font's own name table names it
        write_licence_from_names(os.path.join(OUT, f"{file_stem(family)}-Regular.ttf"), family)


def prepare_fontsource(slug, family, subsets, work):
    from fontTools.merge import Merger
    from fontTools.ttLib import TTFont

    pkg = npm_unpack("@fontsource/" + slug, work)
    parts = []
    for subset in subsets:
        woff2 = os.path.join(pkg, "files", f"{slug}-{subset}-400-normal.woff2")
        if not os.path.exists(woff2):
            continue
        font = TTFont(woff2)
        font.flavor = None
        ttf = os.path.join(work, f"{slug}-{subset}.ttf")
        font.save(ttf)
        parts.append(ttf)
    if not parts:
        sys.exit(f"no WOFF2 subset in @fontsource/{slug}")
    target = os.path.join(OUT, f"{file_stem(family)}-Regular.ttf")
    try:
        merged = Merger().merge(parts) if len(parts) > 1 else TTFont(parts[0])
        merged.save(target)
    except Exception as error:  # the first subset alone still carries the family's own script
        print(f"{family}: merging subsets failed ({error}); keeping {subsets[0]} only")
        shutil.copyfile(parts[0], target)
    copy_licence(os.path.join(pkg, "LICENSE"), family)


def prepare_liberation():
    for name in LIBERATION:
        shutil.copyfile(os.path.join(LIBERATION_DIR, name), os.path.join(OUT, name))
    shutil.copyfile(LIBERATION_LICENCE, os.path.join(OUT, "Liberation-OFL.txt"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in glob.glob(os.path.join(OUT, "*.ttf")) + glob.glob(os.path.join(OUT, "*.txt")):
        os.remove(old)
    with tempfile.TemporaryDirectory() as work:
        for slug, family in EXPO.items():
            prepare_expo(slug, family, work)
            print("ok", family)
        for slug, (family, subsets) in FONTSOURCE.items():
            prepare_fontsource(slug, family, subsets, work)
            print("ok", family)
    prepare_liberation()
    print("ok Liberation Sans, Liberation Serif")


if __name__ == "__main__":
    main()
