#!/usr/bin/env bash
# Builds everything and runs every test: the Linux program and its tests,
# then the Windows program (cross-built with MinGW-w64 against a Qt for
# Windows that tools/build-qt-windows.sh builds once into a cache folder) and
# its tests, its end-to-end test and its installer under Wine. The pictures of
# both programs' windows end up side by side in build/snapshots/e2e/.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh || exit 1
snapshots=$PWD/build/snapshots

failed=0
cmake -S . -B build -DTALVERN_SNAPSHOTS="$snapshots" && cmake --build build -j2 \
    && ctest --test-dir build --output-on-failure || failed=1
# The .deb, that it names the Qt libraries its program needs, and that
# Debian's lintian finds nothing wrong with it.
(cd build && rm -f talvern-download*.deb talvern-download*.ddeb && cpack -G DEB) \
    && dpkg-deb -f build/talvern-download_*_amd64.deb Depends | grep -q libqt6widgets6 \
    && lintian --fail-on error,warning build/talvern-download_*_amd64.deb \
    && echo "package: build/$(cd build && ls talvern-download_*_amd64.deb), lintian clean" || failed=1

qt=$(bash tools/build-qt-windows.sh | tail -n 1) && [ -d "$qt" ] || exit 1
cmake -S . -B build-win -DCMAKE_BUILD_TYPE=Release -DTALVERN_SNAPSHOTS="$snapshots" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-posix.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    && cmake --build build-win -j2 || exit 1
# A prefix of the build's own, as a Windows machine has it, and a wineserver
# with Wine's helper services up before CTest starts: helpers that a test
# program started would hold CTest's output pipe open, and CTest would wait.
source tests/e2e/wine.sh
prepare_wine_prefix "$PWD/build-win/wineprefix"
ctest --test-dir build-win --output-on-failure || failed=1
"$wineserver" -k >/dev/null 2>&1

exit $failed
