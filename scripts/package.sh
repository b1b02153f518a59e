#!/usr/bin/env bash
# Builds the Debian package build-package/orvel-lumetra_VERSION_ARCH.deb: a Release build installed
# into a staging folder under /usr, with the Debian documents (copyright naming the fonts' and the
# icon font's licences, changelog), the runtime dependencies computed from the binaries by
# dpkg-shlibdeps, and checked by lintian (errors fail the build). Install the result with
#   sudo apt-get install ./build-package/orvel-lumetra_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/packages-package.txt"
build="$root/build-package"
# Debian's hardening flags (stack protector, fortified functions, read-only relocations bound at
# start); no debugging information, since the binaries are stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
flags="${flags//-g /}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLUMETRA_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

package=orvel-lumetra
version="$(sed -n 's/^#define LUMETRA_PRODUCT_VERSION "\(.*\)"$/\1/p' "$root/host/version_record.cpp")"
arch="$(dpkg --print-architecture)"
stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null
# Stripped as Debian strips: symbols, and the compiler's notes.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/"*
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$stage/usr/lib/orvel-lumetra/"*.so
# The licence files beside the fonts and the icon font are in the copyright file below.
find "$stage/usr/share/orvel-lumetra" \( -name '*-OFL.txt' -o -name LICENSE -o -name README.md \) -delete

# Debian's documents, and its rule that manual pages and changelogs are compressed.
doc="$stage/usr/share/doc/$package"
mkdir -p "$doc"
python3 "$root/packaging/debian/make_copyright.py" "$root/assets" "$doc/copyright"
gzip -9n <"$root/packaging/debian/changelog" >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man1/*.1

# The libraries the binaries link, as package dependencies. Our own two libraries are in the
# package; the image format plugins (WebP) are loaded at run time, so no binary names them.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$work/debian/control"
binaries=("$stage/usr/bin/orvel_lumetra" "$stage/usr/bin/lumetra-cli" "$stage/usr/lib/$package"/*.so)
shlibs="$(cd "$work" && dpkg-shlibdeps -O -l"$stage/usr/lib/$package" --ignore-missing-info "${binaries[@]}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')"
depends="$shlibs, qt6-image-formats-plugins"

mkdir -p "$stage/DEBIAN"
size="$(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$root/packaging/debian/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/"*

deb="$build/${package}_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "built $deb"
echo "== lintian"
lintian --fail-on error --info "$deb"
