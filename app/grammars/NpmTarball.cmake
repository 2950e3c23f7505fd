# pivra_npm_tarball(<var> <package> <version> <sha256>): fetches one npm tarball with `npm pack` into
# the build folder, checks its SHA-256 (a mismatch stops configure) and extracts it. Sets <var> to
# the extracted package folder. A build folder fetches each tarball once: later configures find
# the checked tarball and its extracted folder and do nothing.
function(pivra_npm_tarball var package version sha256)
  string(REGEX REPLACE "[@/]" "-" safe "${package}")
  string(REGEX REPLACE "^-" "" safe "${safe}")
  set(root ${CMAKE_BINARY_DIR}/npm)
  set(tarball ${root}/${safe}-${version}.tgz)
  set(folder ${root}/${safe}-${version})
  set(stamp ${folder}/.extracted-${sha256})
  if(EXISTS ${stamp})
    set(${var} ${folder}/package PARENT_SCOPE)
    return()
  endif()

  if(NOT EXISTS ${tarball})
    find_program(PIVRA_NPM npm REQUIRED)
    set(staging ${root}/.pack-${safe}-${version})
    file(REMOVE_RECURSE ${staging})
    file(MAKE_DIRECTORY ${staging})
    message(STATUS "Fetching ${package}@${version}")
    execute_process(
      COMMAND ${PIVRA_NPM} pack ${package}@${version} --ignore-scripts --silent
              --pack-destination ${staging}
      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE npm_error)
    file(GLOB packed ${staging}/*.tgz)
    list(LENGTH packed count)
    if(failed OR NOT count EQUAL 1)
      message(FATAL_ERROR "npm pack ${package}@${version} failed: ${npm_error}")
    endif()
    file(RENAME ${packed} ${tarball})
    file(REMOVE_RECURSE ${staging})
  endif()

  file(SHA256 ${tarball} actual)
  if(NOT actual STREQUAL sha256)
    file(REMOVE ${tarball})
    message(FATAL_ERROR "${package}@${version}: the tarball's SHA-256 is ${actual}, "
                        "not the pinned ${sha256}; nothing was built from it")
  endif()
  file(REMOVE_RECURSE ${folder})
  file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${folder})
  file(TOUCH ${stamp})
  set(${var} ${folder}/package PARENT_SCOPE)
endfunction()
