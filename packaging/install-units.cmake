# Installs the systemd units of the maintenance (run by `cmake --install` and cpack, after the
# programs): the service names nightmaint where this install puts it. For the /usr prefix the
# units go to /lib/systemd/system, where Debian's systemd looks; for another prefix (/opt/mirelund,
# /usr/local) to lib/systemd/system under it, for the sysop to link or copy.
set(MIRELUND_UNIT_BINDIR "${CMAKE_INSTALL_PREFIX}/${MIRELUND_BINDIR}")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(unit_dir "/lib/systemd/system")
else()
  set(unit_dir "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endif()
configure_file("${MIRELUND_SOURCE_DIR}/packaging/mirelund-nightmaint@.service.in"
               "${MIRELUND_GENERATED_DIR}/mirelund-nightmaint@.service" @ONLY)
file(INSTALL "${MIRELUND_GENERATED_DIR}/mirelund-nightmaint@.service"
             "${MIRELUND_SOURCE_DIR}/packaging/mirelund-nightmaint@.timer"
     DESTINATION "${unit_dir}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
