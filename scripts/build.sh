#!/usr/bin/env bash
# Configures and builds the five trees, each after the ones it takes from:
#   build/host        the simulated device, the host tools (tarvin-sim, tarvin-check, tarvin-cab,
#                     tarvin-pe) and the tests;
#   build/armel       the host tree once more as 32-bit ARM Linux code with the handheld's signed
#                     char, whose tests the host tree's handheld.armel runs under qemu-user;
#   build/wince-arm   the device programs for ARM Windows CE handhelds, made PE files by the host
#                     tree's tarvin-pe: the programs the device cabinet carries;
#   build/win32       the device programs for x86_64 Windows, which the end-to-end tests run under
#                     Wine, and the installer's x86_64 twin;
#   build/win32-i686  the shipped 32-bit desktop installer.
# Both installers carry the cabinet of the handheld tree's programs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host
cmake -S . -B build/armel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/armel-linux.cmake >/dev/null
cmake --build build/armel
cmake -S . -B build/wince-arm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/wince-arm.cmake >/dev/null
cmake --build build/wince-arm
cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win32
cmake -S . -B build/win32-i686 -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTARVIN_INSTALLER_ONLY=ON >/dev/null
cmake --build build/win32-i686
