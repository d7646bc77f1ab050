#!/bin/sh
# Builds the calculator's fuzz target with clang (ASan, UBSan, libFuzzer) and runs it for a
# bounded time.  Usage: fuzz/run.sh <build-dir> <seconds>
# Exits non-zero when the build fails or the fuzzer finds a crash. CXX_FUZZ names another clang++.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <seconds>" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
out=$1
seconds=$2
mkdir -p "$out/corpus"
"${CXX_FUZZ:-clang++}" -std=c++20 -O1 -g -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$here/.." "$here/calc_fuzz.cpp" "$here"/../calc/*.cpp -o "$out/calc_fuzz"
cd "$out"
exec ./calc_fuzz -max_total_time="$seconds" -max_len=64 -dict="$here/calc.dict" \
    -artifact_prefix=./ corpus
