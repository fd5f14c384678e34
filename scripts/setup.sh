#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages. Safe to run again: packages that
# are already present are not fetched, so a prepared machine needs no network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # the Windows programs and their end-to-end tests (64-bit Wine only: wine32 breaks the wine command)
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth imagemagick
  # the desktop installer ships for 32-bit Windows; its cabinet is made with gcab, checked with cabextract
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 gcab libgcab-dev cabextract
  # Russian and Japanese locales, so that Wine runs the installer with the Cyrillic and the
  # double-byte ANSI code pages
  locales
  # tarvin-check's pictures of layouts are rendered in their tests
  librsvg2-bin
  # the handheld programs: the ARM compiler and the C and C++ library headers it compiles against
  gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-dev
  # the handheld programs' PE files are read, and their ARM code run on an emulated CPU, by the
  # handheld and emulated tests, with Debian's python3 (/usr/bin/python3)
  python3-unicorn python3-pefile
)

# The device logic's tests also run as 32-bit ARM Linux code under qemu-user (build/armel):
# the cross compiler, GoogleTest's sources to build with it, and glibc's code page modules for
# iconv, which only the armel C library package (multiarch) carries.
if ! dpkg --print-foreign-architectures | grep -qx armel; then
  dpkg --add-architecture armel
fi
packages+=(g++-arm-linux-gnueabi qemu-user googletest libc6:armel)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales are made once; Wine takes the ANSI code page from them: 1251 from the Russian, the
# double-byte 932 from the Japanese one.
for name in ru_RU ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$"; then
    localedef -i "$name" -f UTF-8 "$name.UTF-8"
  fi
done
