# Debian armhf: scripts/cross-test armhf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MIRELUND_TRIPLET arm-linux-gnueabihf)
set(MIRELUND_DEBIAN_ARCH armhf)
set(MIRELUND_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
# GCC's notes that a structure argument is passed as GCC 7.1 changed it to concern code built
# with an older compiler; every part of these programs is built with this one.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
