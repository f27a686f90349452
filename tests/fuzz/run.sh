#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/CMakeLists.txt) with clang's libFuzzer
# and its sanitizers, in a build of their own, and runs each for a while over
# its corpus here: the settings file's parser for the seconds given, the
# conversation's for half as long. Without clang they are skipped (exit code 77).
#
#     run.sh <build folder> [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=$1 seconds=${2:-60}
if ! command -v clang++ >/dev/null; then
    echo "no clang++: the fuzz targets are not run"
    exit 77
fi
fuzz=$build/fuzz
cmake -S "$source" -B "$fuzz" -DTALVERN_PART=fuzz -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$fuzz.log" 2>&1 &&
    cmake --build "$fuzz" -j2 >>"$fuzz.log" 2>&1 || {
    tail -30 "$fuzz.log"
    exit 1
}
# New inputs go to the build's own corpus; the one in the project stays as it is.
run() { # target, seconds, project corpus
    mkdir -p "$fuzz/corpus-$1"
    "$fuzz/$1" -max_total_time="$2" -max_len=4096 -timeout=10 "$fuzz/corpus-$1" "$3"
}
run fuzz_hive "$seconds" "$here/corpus"
run fuzz_tool_report $((seconds / 2)) "$here/corpus-tool-report"
