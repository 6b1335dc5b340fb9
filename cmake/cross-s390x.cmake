# Debian s390x: scripts/cross-test s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(MIRELUND_TRIPLET s390x-linux-gnu)
set(MIRELUND_DEBIAN_ARCH s390x)
set(MIRELUND_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
