#!/bin/sh
# Builds the formula compiler fuzz target with clang and libFuzzer (Debian: apt-get install clang
# libclang-rt-dev; not needed by the build or the tests).
#   tests/formula/build_fuzz.sh [build folder]      (default: $TMPDIR/formula-fuzz)
# Run it, e.g. for five minutes on a copy of the corpus:
#   <build folder>/formula_fuzz -dict=tests/formula/formula.dict -max_total_time=300 -max_len=300 \
#     <work corpus> tests/formula/corpus
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-${TMPDIR:-/tmp}/formula-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/wavsmith" -I"$here" \
  "$root"/wavsmith/formula/formula_*.cpp "$here/formula_fuzz.cpp" \
  -o "$out/formula_fuzz"
echo "$out/formula_fuzz"
