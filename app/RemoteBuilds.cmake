# Lays this build's `pivrad` and `pivra` out under <remote dir>/linux-<processor>/ for the remote
# installer, and makes `app_target` depend on them. Only a Linux build for x86_64 or aarch64 has a
# place there; any other build lays nothing out (the installer then says the build is missing).
function(pivra_lay_out_remote_builds app_target remote_dir)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
  if(processor MATCHES "^(x86_64|amd64)$")
    set(processor x86_64)
  elseif(processor MATCHES "^(aarch64|arm64)$")
    set(processor aarch64)
  else()
    message(STATUS "No remote build of pivrad for the processor ${CMAKE_SYSTEM_PROCESSOR}")
    return()
  endif()
  set(dir ${remote_dir}/linux-${processor})
  # Servers need no debug information; without it the upload is a fraction of the size.
  set(strip "")
  if(CMAKE_STRIP)
    set(strip COMMAND ${CMAKE_STRIP} --strip-debug ${dir}/pivrad ${dir}/pivra)
  endif()
  add_custom_command(
    OUTPUT ${dir}/pivrad ${dir}/pivra
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pivrad> $<TARGET_FILE:pivra> ${dir}
    ${strip}
    DEPENDS pivrad pivra
    COMMENT "Laying out the remote build for linux-${processor}"
    VERBATIM)
  add_custom_target(pivra_remote_builds DEPENDS ${dir}/pivrad ${dir}/pivra)
  add_dependencies(${app_target} pivra_remote_builds)
endfunction()
