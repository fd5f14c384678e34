#!/usr/bin/env bash
# Configures and builds the three trees: the host tree (simulated device, host tools, tests), the
# Windows tree (the device programs and the installer's twin for x86_64 Windows, run under Wine by
# the end-to-end tests) and the 32-bit tree (the shipped desktop installer, which carries a cabinet
# of the Windows tree's device programs).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host
# The host tree once more as 32-bit ARM Linux code with the handheld's signed char; the host tree's
# test handheld.armel runs its tests under qemu-user.
cmake -S . -B build/armel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/armel-linux.cmake >/dev/null
cmake --build build/armel
cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win32
cmake -S . -B build/win32-i686 -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTARVIN_INSTALLER_ONLY=ON >/dev/null
cmake --build build/win32-i686
# The handheld tree: the device programs for ARM Windows CE, made PE files by the host tree's
# tarvin-pe, so it comes last.
cmake -S . -B build/wince-arm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/wince-arm.cmake >/dev/null
cmake --build build/wince-arm
