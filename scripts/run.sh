#!/usr/bin/env bash
# Installs what is missing, builds, and starts ORVEL LUMETRA on the given pictures (if any).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/bin/orvel_lumetra" "$@"
