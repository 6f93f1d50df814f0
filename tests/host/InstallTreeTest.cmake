# Installs the build into a fresh prefix, checks the tree, builds a tiny host against it
# (CMake package and pkg-config) and runs it, and runs the installed pellview-host,
# which must find the installed library and sample folder by itself and hold no path of
# the build or source tree.
#   -DBUILD_DIR -DSOURCE_DIR -DWORK_DIR -DCONSUMER_DIR -DCMAKE_GENERATOR -DC_COMPILER -DC_FLAGS -DCXX_FLAGS
#   -DBUILD_TYPE
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(pattern include/PellarAppBL/PellarAppBL.h bin/pellview-host lib*/libPellarAppBL.so lib*/pkgconfig/PellarAppBL.pc
        lib*/cmake/PellarAppBL/PellarAppBLConfig.cmake lib*/cmake/PellarAppBL/PellarAppBLConfigVersion.cmake
        lib*/cmake/PellarAppBL/PellarAppBLTargets.cmake share/pellview-host/examples/LocalConfig.xml
        share/pellview-host/examples/Pellview/resource/Dictionary/en_US.dict)
  file(GLOB_RECURSE found ${prefix}/${pattern})
  file(GLOB found_direct ${prefix}/${pattern})
  if(NOT found AND NOT found_direct)
    message(FATAL_ERROR "the installed tree lacks ${pattern}")
  endif()
endforeach()

run("configuring the tiny host" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${CMAKE_GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}"
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
run("building the tiny host" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
foreach(program tiny-host tiny-host-pkgconfig)
  run("running ${program}" ${WORK_DIR}/consumer/${program})
  if(NOT last_output MATCHES "ShowView answered Success")
    message(FATAL_ERROR "${program}: ${last_output}")
  endif()
endforeach()

# The installed program names no folder of this machine: it finds everything relative
# to itself, so the tree may be moved or packaged. A sanitizer build is never shipped,
# and its checks carry the compiler's source paths, which no prefix map rewrites.
set(trees ${BUILD_DIR} ${SOURCE_DIR})
if(CXX_FLAGS MATCHES "-fsanitize")
  message(STATUS "a sanitizer build: the installed program's paths are not checked")
  set(trees)
endif()
foreach(tree ${trees})
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" tree_regex "${tree}")
  file(STRINGS ${prefix}/bin/pellview-host mentions REGEX "${tree_regex}")
  if(mentions)
    list(GET mentions 0 first)
    message(FATAL_ERROR "the installed pellview-host holds the path ${tree}: ${first}")
  endif()
endforeach()

# Moved elsewhere, the installed tree still works.
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})
run("the installed pellview-host" ${moved}/bin/pellview-host --quiet --strict)
if(NOT last_output MATCHES "PASSED")
  message(FATAL_ERROR "installed pellview-host: ${last_output}")
endif()
message(STATUS "installed tree complete; tiny hosts and pellview-host ran from it, moved, and names no build path")
