# SPDX-License-Identifier: MIT
# Run when installing (cmake --install, CPack): writes the session bus's
# service file for the editor, so that a desktop opening files through the
# bus (DBusActivatable in the desktop entry) has the bus start the window
# when none runs. Its Exec names the editor where this install puts it, which
# is known only now.
set(dir "${CMAKE_INSTALL_PREFIX}/${VEXLOR_SERVICE_DATADIR}/dbus-1/services")
set(service "$ENV{DESTDIR}${dir}/${VEXLOR_SERVICE_NAME}.service")
message(STATUS "Installing: ${service}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${dir}")
file(WRITE "${service}" "[D-BUS Service]\nName=${VEXLOR_SERVICE_NAME}\n"
                        "Exec=${CMAKE_INSTALL_PREFIX}/${VEXLOR_SERVICE_BINDIR}/vexlor-editor\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${service}")
