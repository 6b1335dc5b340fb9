# Debian arm64: scripts/cross-test arm64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(MIRELUND_TRIPLET aarch64-linux-gnu)
set(MIRELUND_DEBIAN_ARCH arm64)
set(MIRELUND_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
