# Run by `cmake --install` (app/CMakeLists.txt sets the PIVRA_ variables): the commands in the
# prefix's bin folder as relative links into the installed app folder, and the desktop entry that
# names the installed app. Paths are the installed ones; files go below DESTDIR when it is set.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(root "$ENV{DESTDIR}${prefix}")
file(MAKE_DIRECTORY "${root}/${PIVRA_INSTALL_BINDIR}")
file(RELATIVE_PATH to_app "${prefix}/${PIVRA_INSTALL_BINDIR}" "${prefix}/${PIVRA_INSTALL_APP_DIR}")
foreach(name Pivra pivrad pivra)
  set(link "${root}/${PIVRA_INSTALL_BINDIR}/${name}")
  message(STATUS "Installing: ${link}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${to_app}/${name}" "${link}" SYMBOLIC)
endforeach()

set(applications "${root}/${PIVRA_INSTALL_DATADIR}/applications")
set(entry "${applications}/${PIVRA_APP_IDENTIFIER}.desktop")
message(STATUS "Installing: ${entry}")
pivra_write_desktop_entry("${PIVRA_DESKTOP_TEMPLATE}" "${entry}"
                          "${prefix}/${PIVRA_INSTALL_BINDIR}/Pivra" "${PIVRA_APP_IDENTIFIER}")
# The desktop finds the handler of pivra:// links through the folder's cache; a staged install
# (DESTDIR) leaves that to the package's own scripts.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(PIVRA_UPDATE_DESKTOP_DATABASE update-desktop-database)
  if(PIVRA_UPDATE_DESKTOP_DATABASE)
    execute_process(COMMAND ${PIVRA_UPDATE_DESKTOP_DATABASE} -q "${applications}")
  endif()
endif()
