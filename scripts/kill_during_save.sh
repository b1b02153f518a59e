#!/usr/bin/env bash
# Saves a 4000 × 3000 document of 10 layers as a project again and again with lumetra-cli and
# kills the writer with SIGKILL inside its write: the writer's open files are watched for the
# temporary file (an unnamed one, or one named beside the target), and the kill comes at a random
# moment of the time a write takes once that file is open. After every kill the project file must
# be whole: byte for byte the previous save or the new one (never a mix or a cut), and readable.
# Prints how many kills landed while the temporary file was open, and old / new / broken.
# Usage: scripts/kill_during_save.sh [KILLS] (30 by default). Needs build/bin/lumetra-cli.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A copy of the tool and its engine: a rebuild during the run must not change what is measured.
mkdir "$work/bin"
cp "$root/build/bin/lumetra-cli" "$root/build/bin/"liblumetra_engine.so* "$work/bin/"
cli="$work/bin/lumetra-cli"
export QT_QPA_PLATFORM=offscreen

# Ten full-size layers of smooth, photo-like content (each different), written by hand as PNGs.
python3 - "$work" <<'PY'
import json, math, struct, sys, zlib
folder = sys.argv[1]
w, h = 4000, 3000
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
layers = []
for n in range(10):
    base = bytes((int(127 + 120 * math.sin((x + 37 * n) / (40 + 9 * n))) & 0xFF) for x in range(w + h))
    rows = []
    for y in range(h):
        r = base[y % 997:y % 997 + w]
        g = base[(y * 3) % 1500:(y * 3) % 1500 + w]
        row = bytearray(4 * w + 1)
        row[1::4], row[2::4], row[3::4], row[4::4] = r, g, r[::-1], bytes([200 + n * 5]) * w
        rows.append(bytes(row))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows), 1)) + chunk(b"IEND", b""))
    open(f"{folder}/layer{n}.png", "wb").write(png)
    layers.append({"type": "image", "image": f"layer{n}.png", "x": w / 2, "y": h / 2, "opacity": 0.9})
for name, background in (("a", "#FFFFFFFF"), ("b", "#FF000000")):
    json.dump({"width": w, "height": h, "background": background, "layers": layers}, open(f"{folder}/{name}.json", "w"))
PY

# The two whole files a save can leave.
"$cli" project "$work/a.json" "$work/a.ora" >/dev/null
"$cli" project "$work/b.json" "$work/b.ora" >/dev/null
# Both read back; from here on a file byte for byte equal to one of them reads back too.
"$cli" render "$work/a.ora" "$work/check.png" >/dev/null
"$cli" render "$work/b.ora" "$work/check.png" >/dev/null
cp "$work/a.ora" "$work/project.ora"

python3 - "$cli" "$work" "$kills" <<'PY'
import filecmp, glob, os, random, signal, subprocess, sys, time
cli, work, kills = sys.argv[1], sys.argv[2], int(sys.argv[3])
target = os.path.join(work, "project.ora")

def temporary_open(pid):
    """True while the writer holds its temporary file: unnamed in the folder, or named beside the target."""
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                link = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if link.startswith(os.path.join(work, "#")) or link.startswith(target + "."):
                return True
    except OSError:
        pass
    return False

def save(source):
    return subprocess.Popen([cli, "project", source, target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def wait_for_write(process):
    while process.poll() is None:
        if temporary_open(process.pid):
            return time.monotonic()
        time.sleep(0.0005)
    return None

# How long the write window lasts: from the temporary file's opening to the end of the save.
windows = []
for source in ("b", "a"):
    process = save(os.path.join(work, source + ".json"))
    opened = wait_for_write(process)
    process.wait()
    if opened is None:
        sys.exit("the temporary file of a save was never seen open")
    windows.append(time.monotonic() - opened)
window = min(windows)
print(f"a save's write window lasts about {window:.3f} s; every kill aims inside it")

previous, landed, intact, replaced, broken, leftovers = "a", 0, 0, 0, 0, 0
for i in range(1, kills + 1):
    following = "b" if previous == "a" else "a"
    process = save(os.path.join(work, following + ".json"))
    opened = wait_for_write(process)
    if opened is not None:
        time.sleep(max(0.0, opened + random.uniform(0, window) - time.monotonic()))
        if temporary_open(process.pid):
            landed += 1
        try:
            process.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait()
    if filecmp.cmp(target, os.path.join(work, previous + ".ora"), shallow=False):
        intact += 1
    elif filecmp.cmp(target, os.path.join(work, following + ".ora"), shallow=False):
        replaced += 1  # the kill came after the rename
        previous = following
    else:
        broken += 1
        print(f"kill {i}: the project file is neither save")
    # A writer killed with a named temporary file leaves it beside the target (never the target).
    for temp in glob.glob(target + ".*"):
        leftovers += 1
        os.remove(temp)
print(f"kills: {kills}; landed while the temporary file was open: {landed}; old file intact: {intact}; "
      f"new file complete: {replaced}; broken: {broken}; named temporary files left: {leftovers}")
sys.exit(1 if broken else 0)
PY
