# Cross build for the console's processor: Debian's armel (ARM EABI, soft
# float) compiler against a system root extracted from Debian's armel
# packages, with qemu-arm running the built programs (tests, test listing).
# scripts/arm.sh makes the system root and passes it as ZX_ARMEL_SYSROOT:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/armel-toolchain.cmake -DZX_ARMEL_SYSROOT=DIR ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

# CMake reads this file again for each of its compiler checks, in projects of
# their own that see only the variables listed here: without it the checks
# would find no system root and undo the pkg-config set-up below.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZX_ARMEL_SYSROOT)
if(NOT IS_DIRECTORY "${ZX_ARMEL_SYSROOT}/usr/include")
  message(FATAL_ERROR "ZX_ARMEL_SYSROOT must name an armel system root (scripts/arm.sh makes one), not '${ZX_ARMEL_SYSROOT}'")
endif()
set(CMAKE_SYSROOT ${ZX_ARMEL_SYSROOT})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the armel packages' .pc files and puts the system root in
# front of the paths they give.
set(ENV{PKG_CONFIG_LIBDIR} "${ZX_ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${ZX_ARMEL_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZX_ARMEL_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# 64-bit file offsets and inode numbers: a 32-bit program without them fails
# to read a directory whose entries do not fit 32 bits, as on a 64-bit host's
# file system under qemu-arm.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")

# qemu-arm with the root's libraries, through a script that also lets a test
# program run itself again (see there).
get_filename_component(ZX_QEMU_ARM_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/qemu-arm-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZX_QEMU_ARM_RUN} ${ZX_ARMEL_SYSROOT})
