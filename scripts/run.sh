#!/usr/bin/env bash
# Installs what is missing, builds, and starts ORVEL LUMETRA on the given pictures (if any).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# The allocator asks for huge pages: here a fresh 4 KB page costs about 15 µs to fault in, and the
# decoder's own working memory made a first big photo about 45 ms slower than the next ones.
# Versions of the C library without this setting ignore it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
exec "$root/build/bin/orvel_lumetra" "$@"
