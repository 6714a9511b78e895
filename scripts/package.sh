#!/bin/sh
# Builds the game's and the back-end's Debian packages into build-package/packages/.
# The same optimisation as every other build (-O2; the packages are stripped). Install
# them with: sudo apt-get install ./build-package/packages/*.deb
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAFE_BENCH=OFF >/dev/null
cmake --build build-package -j "$JOBS" --target cafe cafe-backend
cpack --config build-package/CPackConfig.cmake -B build-package/packages
ls -1 build-package/packages/*.deb
