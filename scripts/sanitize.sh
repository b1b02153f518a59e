#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/, runs every test,
# then feeds lumetra-cli the hostile inputs of tests/data/hostile and paths that are not regular
# files; each must be refused with one line. Slow, so not part of scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800)

cli="$build/bin/lumetra-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
failures=0
# A refusal is exit status 1 with our one-line message last on standard error (a codec library may
# have printed its own complaint before it); a sanitizer report, a crash or a hang is anything else.
expect_refusal() {
  local status=0
  timeout 300 "$cli" "$@" >/dev/null 2>"$work/err" || status=$?
  if [ "$status" -eq 1 ] && tail -n 1 "$work/err" | grep -q "^lumetra-cli " &&
    ! grep -q "Sanitizer\|runtime error" "$work/err"; then
    echo "refused: $(tail -n 1 "$work/err")"
  else
    echo "FAILED (status $status): lumetra-cli $*"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
for input in "$root"/tests/data/hostile/*; do
  case "$input" in
    *.json | *.ora) expect_refusal render "$input" "$work/out.png" ;;
    *.md) ;;
    *) expect_refusal filter negatif "$input" "$work/out.png" ;;
  esac
done
for input in /dev/zero /dev/urandom "$work/fifo" "$work"; do
  expect_refusal filter negatif "$input" "$work/out.png"
  expect_refusal render "$input" "$work/out.png"
done
expect_refusal filter negatif "$root/tests/data/sample.png" "$work/fifo"
if [ ! -p "$work/fifo" ]; then
  echo "FAILED: writing to a FIFO replaced it"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures hostile input(s) not refused cleanly"
  exit 1
fi
echo "all tests and hostile inputs passed under the sanitizers"
