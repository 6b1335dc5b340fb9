# Cross build for another Debian architecture with Debian's cross compiler, the target's
# programs run under qemu-user (tests, gtest_discover_tests). Included by cross-ARCH.cmake,
# which sets MIRELUND_TRIPLET and CMAKE_SYSTEM_PROCESSOR; scripts/cross-test uses them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MIRELUND_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MIRELUND_TRIPLET}-g++)

# The target's C library and the libraries built for it (GoogleTest, in the build folder),
# never the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${MIRELUND_TRIPLET} ${MIRELUND_TARGET_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRELUND_TARGET_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the target's multiarch -dev packages, so a module installed for the
# build machine alone is not found.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${MIRELUND_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRELUND_QEMU} -L /usr/${MIRELUND_TRIPLET})
