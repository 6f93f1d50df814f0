# Installs the build into a fresh prefix and checks the doc folder: every relative link of
# the README, the reference host's manual and the message reference leads to a file
# installed beside them, and the installed pellview-host validates the installed library
# it finds on its own. Run with cmake -P; BUILD_DIR and WORK_DIR are given.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB docdir ${prefix}/share/doc/PellarAppBL)
foreach(document README.md host/README.md docs/messages.md)
  if(NOT EXISTS ${docdir}/${document})
    message(FATAL_ERROR "the doc folder lacks ${document}")
  endif()
  file(READ ${docdir}/${document} text)
  cmake_path(GET document PARENT_PATH folder)
  # Markdown links "](target)" that are neither anchors nor web addresses; the bracket
  # is replaced first, since a CMake list does not split inside brackets.
  string(REPLACE "](" "<link>" text "${text}")
  string(REGEX MATCHALL "<link>[^)#:]+" links "${text}")
  if(document STREQUAL "README.md" AND NOT links)
    message(FATAL_ERROR "no link found in README.md: the test reads links wrongly")
  endif()
  foreach(link IN LISTS links)
    string(REPLACE "<link>" "" target "${link}")
    cmake_path(APPEND docdir ${folder} ${target} OUTPUT_VARIABLE path)
    cmake_path(NORMAL_PATH path)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${document} links to ${target}, which is not installed (${path})")
    endif()
  endforeach()
endforeach()
file(GLOB schemas ${docdir}/docs/schemas/sent/*.xsd)
if(NOT schemas)
  message(FATAL_ERROR "the doc folder lacks the payload schemas")
endif()

execute_process(COMMAND ${prefix}/bin/pellview-host validate --only boundary.exports
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed pellview-host validate: ${status}\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
