#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop system reads there: the
# layout, the installed programs starting from it (their libraries and assets found in place), and
# the desktop entry, AppStream metadata and MIME definition passing their validators. A validator
# that is not installed is skipped with a note; scripts/test.sh installs them.
# Usage: install_check.sh BUILD_FOLDER
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
id=example.orvel.Lumetra
for file in bin/orvel_lumetra bin/lumetra-cli lib/orvel-lumetra/libapp.so lib/orvel-lumetra/liblumetra_engine.so \
  share/orvel-lumetra/logo.png share/orvel-lumetra/icons/MaterialIcons-Regular.ttf \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png \
  share/thumbnailers/orvel-lumetra.thumbnailer share/man/man1/orvel_lumetra.1 share/man/man1/lumetra-cli.1; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  [ -f "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
ls "$root"/share/orvel-lumetra/fonts/*.ttf >/dev/null 2>&1 || fail "the fonts are not installed"

# The installed tool runs from the staging folder with the installed libraries, not the build's.
export QT_QPA_PLATFORM=offscreen
if ldd "$root/bin/lumetra-cli" | grep -q "$build"; then
  fail "lumetra-cli still links the build folder's libraries"
fi
sample="$(dirname "${BASH_SOURCE[0]}")/../data/sample.png"
"$root/bin/lumetra-cli" thumbnail "$sample" "$stage/thumbnail.png" 32 || fail "the installed lumetra-cli does not run"
[ -s "$stage/thumbnail.png" ] || fail "the installed thumbnailer wrote nothing"
# The thumbnailer's command line is the one the file manager runs.
grep -qx 'Exec=lumetra-cli thumbnail %i %o %s' "$root/share/thumbnailers/orvel-lumetra.thumbnailer" ||
  fail "the thumbnailer does not run lumetra-cli thumbnail"

validate() {
  local tool="$1"
  shift
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    return
  fi
  echo "== $tool $(basename "${@: -1}")"
  "$tool" "$@" || fail "$tool $*"
}
validate desktop-file-validate "$root/share/applications/$id.desktop"
validate appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
# Our OpenRaster definition (installed only where the system has none) must be one the database
# compiles.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$stage/mime/packages"
  cp "$(dirname "${BASH_SOURCE[0]}")/../../packaging/openraster-mime.xml" "$stage/mime/packages/"
  echo "== update-mime-database openraster-mime.xml"
  update-mime-database "$stage/mime" 2>&1 | tee "$stage/mime.log"
  { [ -f "$stage/mime/image/openraster.xml" ] && ! grep -qi "error\|warning" "$stage/mime.log"; } ||
    fail "the OpenRaster MIME definition does not compile"
else
  echo "skipped: update-mime-database is not installed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed layout and desktop files are valid"
