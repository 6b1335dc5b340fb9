# Debian armhf: scripts/cross-test armhf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MIRELUND_TRIPLET arm-linux-gnueabihf)
set(MIRELUND_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
