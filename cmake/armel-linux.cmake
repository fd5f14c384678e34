# Cross-compiles the host tree (the device logic on the simulated device, its unit tests and
# tarvin-sim) for 32-bit ARM Linux, Debian's armel, so that the same tests run as 32-bit ARM code
# under qemu-user: 4-byte pointers and size_t, ARM's alignment and calling rules, and the device's
# char signedness. The handhelds run Windows CE, not Linux; what this tier proves is the logic, not
# the Windows backend.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

# -fsigned-char: ARM Linux makes plain char unsigned, the handheld's compiler makes it signed; the
#   device code must be tried as the handheld builds it.
# -marm: ARM instructions, not Thumb, as the handheld build generates them.
# -march=armv4t: the oldest handhelds' instruction set, which the handheld build targets too.
# Left as the armel ABI has them, because the C and C++ libraries here are built that way and would
# not link or would misbehave otherwise: soft float (the armel default, as on the handheld), enums
# the size of int (the armel default, as on the handheld), a 4-byte wchar_t (the handheld's is 2
# bytes, but our text is char16_t throughout and wchar_t appears only in the Win32 backend, which
# this tree does not build) and small structures returned in registers (the handheld returns them
# through memory; that matters only for calls into its system libraries).
set(tarvin_armel_flags "-fsigned-char -marm -march=armv4t")
set(CMAKE_C_FLAGS_INIT "${tarvin_armel_flags}")
set(CMAKE_CXX_FLAGS_INIT "${tarvin_armel_flags}")

# Headers and libraries from the cross packages only; programs (iconv, python3) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and the test discovery run every test program under qemu-user, with the cross packages'
# C library as the program's root. Paths that are not under that root fall through to the host's,
# which is how the programs find the test fixtures, and glibc's code page modules for iconv: the
# cross packages lack those, Debian's libc6:armel puts them in /usr/lib/arm-linux-gnueabi/gconv.
# That package also lists its own C library in the host's loader cache, which the loader of the
# cross packages would then take: a loader and a C library of two builds, and the first thread a
# program starts crashes. LD_LIBRARY_PATH keeps the libraries the programs were linked against.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabi/lib)
