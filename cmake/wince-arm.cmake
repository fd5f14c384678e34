# Compiles the device programs for ARM Windows CE and Windows Mobile handhelds with Debian's bare-metal
# ARM compiler. The compiler makes ELF objects; the linker joins them into one ARM image with its
# relocations kept, and tarvin-pe turns that image into the PE file a handheld loads.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
# The compiler checks link a test program, which needs a C library start-up we do not have.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The build of the device programs for the handheld: the top-level CMakeLists.txt reads this.
set(TARVIN_HANDHELD ON)

set(tarvin_handheld_flags
    # The oldest handhelds have ARMv4T processors: ARM instructions only, nothing of ARMv5 or later
    # (no blx, clz, ldrd) and no Thumb-2, which Windows CE 5 and 6 cannot run.
    -march=armv4t -marm
    # Calls between ARM and Thumb code return through bx, so a system library built in Thumb
    # calls back into our window procedures correctly.
    -mthumb-interwork
    # No handheld of this class has a floating-point unit the system lets programs use.
    -mfloat-abi=soft
    # The system's wide strings are UTF-16: a wchar_t of 16 bits, as every W call takes.
    -fshort-wchar
    # The system's compiler treats char as signed; the ARM EABI default is unsigned.
    -fsigned-char
    # The system's records hold enums as int; the bare-metal default packs them into the
    # smallest type that fits, which would shift every field after one.
    -fno-short-enums
    # The system's calling convention returns every structure through memory, even one that fits
    # in a register, as the ARM EABI would return it.
    -fpcc-struct-return
    # The device programs throw nothing and ask no type at run time: no exception runtime, no
    # type information and no unwind tables, which would need a C++ runtime we do not carry.
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
    # Each program runs its static initialisation on one thread before any other starts; the
    # guards would call into a threads library we do not have.
    -fno-threadsafe-statics
    # Every function in a section of its own, so the linker drops what nothing calls.
    -ffunction-sections)
list(JOIN tarvin_handheld_flags " " tarvin_handheld_flags)
set(CMAKE_C_FLAGS_INIT "${tarvin_handheld_flags}")
set(CMAKE_CXX_FLAGS_INIT "${tarvin_handheld_flags}")
set(CMAKE_ASM_FLAGS_INIT "-march=armv4t -marm -mthumb-interwork -mfloat-abi=soft")

# Unused sections are dropped at the link. The linker warns that libgcc was built with 32-bit
# wchar_t and variable-size enums; those warnings are wrong here: the few libgcc routines the
# programs link (division, long shifts) take and return only integers, never a wide character or
# an enum, so the sizes never meet.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections -Wl,--no-wchar-size-warning -Wl,--no-enum-size-warning")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
