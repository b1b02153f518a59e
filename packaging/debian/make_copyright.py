#!/usr/bin/env python3
"""Writes the package's copyright file (machine-readable format) from the licence files shipped
with the fonts and the icon font, so that it names every font the package carries.
Usage: make_copyright.py ASSETS_FOLDER OUT"""
import pathlib
import sys

assets = pathlib.Path(sys.argv[1])
out = pathlib.Path(sys.argv[2])


def as_field(lines):
    """Continuation lines of a field: one space in front, an empty line as ' .'."""
    return "\n".join(" " + line if line.strip() else " ." for line in lines)


def copyrights(text):
    """The copyright statements of a font's licence file: its opening lines up to the first empty
    one, or the Copyright field when the file is itself in the machine-readable format."""
    lines = text.splitlines()
    if lines and lines[0].startswith("Format:"):
        found, inside = [], False
        for line in lines:
            if line.startswith("Copyright:"):
                inside = True
                rest = line[len("Copyright:"):].strip()
                found += [rest] if rest else []
            elif inside and line.startswith(" "):
                found.append(line.strip())
            elif inside:
                break
        return found
    found = []
    for line in lines:
        if not line.strip():
            break
        found.append(line.strip())
    return found


def ofl_text(text):
    """The licence itself, from its title on."""
    start = text.index("SIL OPEN FONT LICENSE Version 1.1")
    body = [line.rstrip() for line in text[start:].splitlines()]
    return [line for line in body if not (line and set(line) <= set("-"))]


paragraphs = [
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ORVEL LUMETRA\n"
    "Upstream-Contact: ORVEL <packages@orvel.example>\n"
    "Source: https://www.orvel.example/",
    "Files: *\n"
    "Copyright: 2026 ORVEL\n"
    "License: proprietary\n"
    " The program, its pictures and its logo belong to ORVEL. All rights reserved\n"
    " except those granted by the licence under which the program was obtained.",
    "Files: assets/icons/MaterialIcons-Regular.ttf\n"
    "Copyright: Google LLC\n"
    "License: Apache-2.0\n"
    " On Debian systems the full text of the Apache License, Version 2.0, is in\n"
    " /usr/share/common-licenses/Apache-2.0.",
]
licence = None
for file in sorted((assets / "fonts").glob("*-OFL.txt")):
    family = file.name[: -len("-OFL.txt")]
    text = file.read_text(encoding="utf-8")
    if licence is None and not text.startswith("Format:"):
        licence = ofl_text(text)
    paragraphs.append(
        f"Files: assets/fonts/{family}*.ttf\nCopyright:\n{as_field(copyrights(text))}\nLicense: OFL-1.1"
    )
if licence is None:
    sys.exit("no font licence text found")
paragraphs.append("License: OFL-1.1\n" + as_field(licence))
out.write_text("\n\n".join(paragraphs) + "\n", encoding="utf-8")
