#!/bin/sh
# Builds the fuzz targets of the file readers with clang and libFuzzer (Debian: apt-get install
# clang libclang-rt-dev; not needed by the build or the tests, which replay the corpora):
#   signal_fuzz    signal files (.wfm, .wfe, .csv) as the editor loads them
#   ini_fuzz       INI files ("wavsmith.ini", "krtz.ini")
#   langfile_fuzz  language files
#   cp1251_fuzz    the Windows-1251 conversion
#   cmn_fuzz       component-set files (".cmn")
# The formula compiler's target is built by tests/formula/build_fuzz.sh.
#   tests/fuzz/build_fuzz.sh [build folder]      (default: $TMPDIR/readers-fuzz)
# Run one, e.g. for five minutes on a copy of its corpus:
#   <build folder>/ini_fuzz -max_total_time=300 <work corpus> tests/fuzz/corpus/ini
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-${TMPDIR:-/tmp}/readers-fuzz}
mkdir -p "$out"
flags="-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
includes="-I$root/wavsmith -I$root/platform -I$here"
sources="$root/platform/formats/byte_io.cpp $root/platform/formats/signal_files.cpp $root/wavsmith/files/component_set.cpp \
  $root/wavsmith/composer/zone_samples.cpp \
  $root/platform/sys/cp1251.cpp $root/platform/sys/memory_pages.cpp \
  $root/platform/sys/inifile.cpp $root/platform/sys/safe_file.cpp $root/platform/uikit/plain_langfile.cpp"
for pair in signal:CheckSignalFile ini:CheckIni langfile:CheckLanguageFile cp1251:CheckCp1251 cmn:CheckComponentSet; do
  target=${pair%%:*}
  # shellcheck disable=SC2086
  clang++ $flags $includes -DFUZZ_CHECK="${pair#*:}" $sources "$here/readers_fuzz.cpp" -o "$out/${target}_fuzz"
  echo "$out/${target}_fuzz"
done
