#!/usr/bin/env bash
# Installs the peer libraries, builds the benchmarks in build-bench/ (Release) and runs them.
# Arguments name benchmark programs to run (default: all), e.g. scripts/bench.sh bench_compositor
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/packages-bench.txt"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLUMETRA_BUILD_BENCH=ON -DLUMETRA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$root/build-bench/bin"
programs=("$@")
[ ${#programs[@]} -eq 0 ] && mapfile -t programs < <(ls bench_* 2>/dev/null)
for program in "${programs[@]}"; do
  echo "== $program"
  "./$program" --benchmark_counters_tabular=true
done
