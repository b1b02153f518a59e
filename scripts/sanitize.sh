#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/, runs every test,
# then feeds lumetra-cli the hostile inputs of tests/data/hostile and paths that are not regular
# files; each must be refused with one line (the few valid ones must open), within 10 s and 2 GB
# (the largest valid project excepted: its pictures alone take 4 GiB). Then runs lumetra-fuzz from
# the seed corpus of tests/data/fuzz for FUZZ_RUNS inputs (default 100000) or FUZZ_SECONDS
# (default 1800), whichever ends first. JOBS (default: every core) bounds the build and the tests.
# Slow, so not part of scripts/test.sh.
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
jobs="${JOBS:-$(nproc)}"
cmake --build "$build" --parallel "$jobs"
cmake --build "$build" --parallel "$jobs" --target lumetra-fuzz

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$build" && ctest --output-on-failure --parallel "$jobs" --timeout 1800)

cli="$build/bin/lumetra-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
failures=0
# A refusal is exit status 1 with our one-line message last on standard error (a codec library may
# have printed its own complaint before it); a sanitizer report, a crash or a hang is anything else.
# Each run is timed and its peak memory taken.
check() {
  local want=$1 limit_kb=$2
  shift 2
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" timeout 300 "$cli" "$@" >/dev/null 2>"$work/err" || status=$?
  local seconds kb
  read -r seconds kb < <(tail -n 1 "$work/time")
  local figures="${seconds} s, $((kb / 1024)) MB"
  local ok=0
  if [ "$want" = refused ] && [ "$status" -eq 1 ] && tail -n 1 "$work/err" | grep -q "^lumetra-cli "; then ok=1; fi
  if [ "$want" = opened ] && [ "$status" -eq 0 ]; then ok=1; fi
  if grep -q "Sanitizer\|runtime error" "$work/err"; then ok=0; fi
  if [ "$ok" -eq 1 ] && awk -v s="$seconds" 'BEGIN { exit !(s <= 10) }' && [ "$kb" -le "$limit_kb" ]; then
    echo "$want ($figures): $([ "$want" = opened ] && echo "$*" || tail -n 1 "$work/err")"
  else
    echo "FAILED (status $status, $figures): lumetra-cli $*"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
expect_refusal() { check refused $((2 * 1024 * 1024)) "$@"; }
for input in "$root"/tests/data/hostile/*; do
  case "$input" in
    */mono_16384_x4.ora) check opened $((5 * 1024 * 1024)) render "$input" "$work/out.png" ;;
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

# The readers under mutated inputs. A sanitizer report or a crash ends the run with the input
# saved in artifacts; an input over 10 s counts as a hang.
artifacts="$root/build-sanitize/fuzz-artifacts"
mkdir -p "$artifacts"
fuzz_status=0
/usr/bin/time -f "fuzz peak memory: %M KB, %e s" "$build/bin/lumetra-fuzz" -runs="${FUZZ_RUNS:-100000}" \
  -max_total_time="${FUZZ_SECONDS:-1800}" -hang_ms=10000 -artifacts="$artifacts" "$root/tests/data/fuzz" \
  2>"$work/fuzz-err" || fuzz_status=$?
tail -n 1 "$work/fuzz-err"
echo "fuzz reports: $(grep -c "Sanitizer\|runtime error" "$work/fuzz-err" || true)"
if [ "$fuzz_status" -ne 0 ]; then
  echo "FAILED: lumetra-fuzz ended with status $fuzz_status (inputs in $artifacts)"
  grep -A 30 "Sanitizer\|runtime error" "$work/fuzz-err" | head -n 60
  exit 1
fi
echo "all tests, hostile inputs and fuzzed inputs passed under the sanitizers"
