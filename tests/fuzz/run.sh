#!/usr/bin/env bash
# Builds the hive parser's fuzz harness with clang's libFuzzer (with the
# address and undefined-behaviour sanitizers) and runs it for a while over the
# corpus here. Without clang it is skipped (exit code 77).
#
#     run.sh <build folder> [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=$1 seconds=${2:-60}
if ! command -v clang++ >/dev/null; then
    echo "no clang++: the fuzz harness is not run"
    exit 77
fi
mkdir -p "$build/fuzz-corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$source" "$here/fuzz_hive.cpp" "$source/platform/registry/Hive.cpp" "$source/platform/text/Utf16.cpp" \
    "$source/platform/registry/RegistryNames.cpp" -o "$build/fuzz_hive"
# New inputs go to the build's own corpus; the one in the project stays as it is.
exec "$build/fuzz_hive" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    "$build/fuzz-corpus" "$here/corpus"
