"""Renders an OpenRaster file with MyPaint's own library, headless, into a PNG of the image's size.

  /usr/bin/python3 mypaint_render.py IN.ora OUT.png

The colour handling is chosen as MyPaint's window does when it opens a file (its default
preferences): the file's own "mypaint:eotf" when it has one, else the legacy 1.0 (compositing on
the stored values, as every other OpenRaster reader does) unless it holds pigment layers.
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, "/usr/lib/mypaint")
import lib.document  # noqa: E402
import lib.eotf  # noqa: E402


def compat_handler(eotf, root_stack_elem):
    pigment = any(e.get("composite-op") == "mypaint:spectral-wgm" for e in root_stack_elem.iter())
    lib.eotf.set_eotf(float(eotf) if eotf is not None else (lib.eotf.base_eotf() if pigment else 1.0))


def main(source, target):
    image = ET.fromstring(zipfile.ZipFile(source).read("stack.xml")).attrib
    doc = lib.document.Document()
    doc.load(source, compat_handler=compat_handler)
    doc.set_frame((0, 0, int(image["w"]), int(image["h"])))
    doc.set_frame_enabled(True)
    doc.save(target, alpha=True)
    doc.cleanup()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
