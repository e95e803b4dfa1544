#!/bin/sh
# qemu-arm-run.sh ROOT PROGRAM [ARGUMENTS...]: runs an armel program under
# qemu-arm, with its libraries from the armel system root ROOT. The armel
# toolchain file puts it in front of every program that CMake and ctest run.
#
# qemu-arm emulates one program: whatever that program executes, the host's
# kernel runs, and the kernel cannot run an ARM binary. A GoogleTest death
# test in the "threadsafe" style executes its own argv[0] again, so the
# program gets this script as its argv[0], and the root and the program in
# the environment: the run again comes back here and goes through qemu-arm.
# A program that runs another through this script (a test that runs the
# game) names the root again, and that call starts afresh.
set -e
if [ -n "${ZX_QEMU_PROGRAM:-}" ] && [ "${1:-}" != "$ZX_QEMU_ROOT" ]; then
    exec qemu-arm -L "$ZX_QEMU_ROOT" -0 "$0" "$ZX_QEMU_PROGRAM" "$@"
fi
ZX_QEMU_ROOT=$1
ZX_QEMU_PROGRAM=$2
export ZX_QEMU_ROOT ZX_QEMU_PROGRAM
shift 2
exec qemu-arm -L "$ZX_QEMU_ROOT" -0 "$0" "$ZX_QEMU_PROGRAM" "$@"
