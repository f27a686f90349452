#!/usr/bin/env bash
# Builds everything and runs every test: the program and its tests on this
# machine, then the Windows backends, cross-built with MinGW-w64, under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh || exit 1

failed=0
cmake -S . -B build && cmake --build build -j2 && ctest --test-dir build --output-on-failure \
    || failed=1

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake -DTALVERN_BUILD_GUI=OFF \
    && cmake --build build-win -j2 || exit 1
export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all
wineserver=/usr/lib/wine/wineserver
# A prefix of the build's own (made the first time, in some seconds), and a
# wineserver with Wine's helper services up before CTest starts: helpers that
# a test program started would hold CTest's output pipe open, and CTest would wait.
"$wineserver" -p >/dev/null 2>&1
/usr/lib/wine/wine64 wineboot >/dev/null 2>&1
ctest --test-dir build-win --output-on-failure || failed=1
"$wineserver" -k >/dev/null 2>&1

exit $failed
