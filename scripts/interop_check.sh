#!/usr/bin/env bash
# Checks project files against the other layered editors installed on this machine (Debian's
# krita and mypaint packages; install them with apt, the test command does not need them):
#   - our documents (every mode, opacity, hidden layers, offsets, shadows with a blend, text,
#     rotated and adjusted layers, another editor's groups after our reading) are written by
#     lumetra-cli and drawn by each program, and compared with `lumetra-cli render`;
#   - files each program makes (groups in other modes and opacities, isolated and pass-through,
#     nested, every mode it writes under a standard name, 16-bit layers) are drawn by us and
#     compared with the program's own flattened export, and with the program drawing the saved
#     file again.
# Prints the max and mean difference (premultiplied 8-bit levels) per file. A program that is not
# installed is skipped. Usage: scripts/interop_check.sh [BUILD_DIR] (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
cli="$root/${1:-build}/bin/lumetra-cli"
tools="$here/interop"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
work="$(mktemp -d /tmp/lumetra-interop.XXXXXX)"
trap 'rm -rf "$work"' EXIT
# The programs keep their settings in a home of their own, not the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
system_python=/usr/bin/python3

have_krita=0; command -v krita > /dev/null && command -v kritarunner > /dev/null && command -v xvfb-run > /dev/null && have_krita=1
have_mypaint=0; [ -f /usr/lib/mypaint/lib/document.py ] && $system_python -c 'import gi' 2> /dev/null && have_mypaint=1
[ $have_krita = 1 ] || echo "krita (with kritarunner and xvfb-run) not installed: skipped"
[ $have_mypaint = 1 ] || echo "mypaint not installed: skipped"

compare() { python3 "$tools/pngio.py" compare "$1" "$2"; }
krita_render() { timeout 300 xvfb-run -a krita "$1" --export --export-filename "$2" > /dev/null 2>&1; }
mypaint_render() { $system_python "$tools/mypaint_render.py" "$1" "$2" > /dev/null 2>&1; }
row() { printf '%-34s %-8s %s\n' "$1" "$2" "$3"; }

cd "$work"
python3 "$tools/make_ours.py" "$work" > ours.txt
ours=$(cat ours.txt)
for doc in $ours; do
    "$cli" project "$doc.json" "$doc.ora" > /dev/null
    "$cli" render "$doc.json" "$doc.ours.png" > /dev/null
done

made=""
if [ $have_krita = 1 ]; then
    for file in k_groups k_groups_16bit k_modes k_own_mode; do
        for attempt in 1 2 3; do
            PYTHONPATH="$tools" PATH="/usr/bin:$PATH" timeout 300 xvfb-run -a kritarunner -s krita_make "$work" "$file" \
                > /dev/null 2>&1 || true
            [ -f "$file.png" ] && break
        done
        [ -f "$file.png" ] && made="$made $file" || echo "krita did not make $file"
    done
fi
if [ $have_mypaint = 1 ]; then
    $system_python "$tools/mypaint_make.py" "$work" 2> /dev/null | grep -E '^m_' > mypaint.txt || true
    made="$made $(cat mypaint.txt)"
fi

# Another editor's groups read by us and written back: drawn by every program as we draw them.
for file in k_groups m_groups; do
    if [ -f "$file.ora" ]; then
        "$cli" project "$file.ora" "ours_from_$file.ora" > /dev/null 2>&1
        "$cli" render "ours_from_$file.ora" "ours_from_$file.ours.png" > /dev/null 2>&1
        ours="$ours ours_from_$file"
    fi
done

echo
echo "Our files drawn by each program, against lumetra-cli render:"
row "file" "program" "difference"
for doc in $ours; do
    if [ $have_krita = 1 ]; then
        krita_render "$doc.ora" "$work/$doc.krita.png" && row "$doc" krita "$(compare "$doc.ours.png" "$doc.krita.png")" ||
            row "$doc" krita "not drawn"
    fi
    if [ $have_mypaint = 1 ]; then
        mypaint_render "$doc.ora" "$doc.mypaint.png" && row "$doc" mypaint "$(compare "$doc.ours.png" "$doc.mypaint.png")" ||
            row "$doc" mypaint "not drawn"
    fi
done

echo
echo "Their files drawn by lumetra-cli render, against the program's export / the program drawing the file again:"
row "file" "program" "difference"
for file in $made; do
    program=krita; [[ $file == m_* ]] && program=mypaint
    "$cli" render "$file.ora" "$file.ours.png" > /dev/null 2> "$file.notes" || { row "$file" "$program" "not drawn by us"; continue; }
    if [ $program = krita ]; then krita_render "$file.ora" "$work/$file.again.png"; else mypaint_render "$file.ora" "$file.again.png"; fi
    row "$file" "$program" "export: $(compare "$file.png" "$file.ours.png") / again: $(compare "$file.again.png" "$file.ours.png")"
    [ -s "$file.notes" ] && echo "    told: $(cat "$file.notes")"
done
