#!/usr/bin/env bash
# Saves a 4000 × 3000 document of 10 layers as a project again and again with lumetra-cli and
# kills the writer with SIGKILL at random moments. After every kill the project file must be
# whole: byte for byte the previous save or the new one (never a mix or a cut), and readable.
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

# The two whole files a save can leave, and how long a save takes.
start=$(date +%s.%N)
"$cli" project "$work/a.json" "$work/a.ora" >/dev/null
end=$(date +%s.%N)
"$cli" project "$work/b.json" "$work/b.ora" >/dev/null
# Both read back; from here on a file byte for byte equal to one of them reads back too.
"$cli" render "$work/a.ora" "$work/check.png" >/dev/null
"$cli" render "$work/b.ora" "$work/check.png" >/dev/null
duration=$(python3 -c "print($end - $start)")
echo "one save takes ${duration}s; killing at random moments within 1.2 × that"

cp "$work/a.ora" "$work/project.ora"
previous=a
intact=0 replaced=0 broken=0 leftovers=0
for i in $(seq 1 "$kills"); do
  next=$([ "$previous" = a ] && echo b || echo a)
  delay=$(python3 -c "import random; print(random.uniform(0, 1.2 * $duration))")
  "$cli" project "$work/$next.json" "$work/project.ora" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if cmp -s "$work/project.ora" "$work/$previous.ora"; then
    intact=$((intact + 1))
  elif cmp -s "$work/project.ora" "$work/$next.ora"; then
    replaced=$((replaced + 1)) # the kill came after the rename
    previous=$next
  else
    broken=$((broken + 1))
    echo "kill $i after ${delay}s: the project file is neither save"
    "$cli" render "$work/project.ora" "$work/check.png" >/dev/null || true
  fi
  # A killed writer leaves its temporary file beside the target (never the target itself).
  for temp in "$work"/project.ora.*; do
    [ -e "$temp" ] || continue
    leftovers=$((leftovers + 1))
    rm -f "$temp"
  done
done
echo "kills: $kills; previous file intact: $intact; new file complete: $replaced; broken: $broken; temporary files left by killed writers: $leftovers"
[ "$broken" -eq 0 ]
