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

# ---- Packaging (cmake/Install.cmake): documents, header-only use, pkg-config paths ----
foreach(pattern share/doc/PellarAppBL/README.md share/doc/PellarAppBL/LICENSE share/doc/PellarAppBL/CHANGELOG.md
        lib*/pkgconfig/PellarAppBL-headers.pc)
  file(GLOB found ${prefix}/${pattern})
  if(NOT found)
    message(FATAL_ERROR "the installed tree lacks ${pattern}")
  endif()
endforeach()

# The hosts built with the header alone load the installed library by path.
foreach(program tiny-loader tiny-loader-pkgconfig)
  run("running ${program}" ${WORK_DIR}/consumer/${program})
  if(NOT last_output MATCHES "ShowView answered Success")
    message(FATAL_ERROR "${program}: ${last_output}")
  endif()
endforeach()

# pkg-config gives back the prefix as installed, with no "lib/pkgconfig/.." left in it.
file(GLOB pc_dir ${prefix}/lib*/pkgconfig)
find_program(pkg_config pkg-config REQUIRED)
foreach(module PellarAppBL PellarAppBL-headers)
  set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} PKG_CONFIG_LIBDIR=${pc_dir})
  run("pkg-config prefix of ${module}" ${pc_env} ${pkg_config} --variable=prefix ${module})
  string(STRIP "${last_output}" pc_prefix)
  run("pkg-config flags of ${module}" ${pc_env} ${pkg_config} --cflags ${module})
  string(STRIP "${last_output}" pc_cflags)
  if(NOT pc_prefix STREQUAL "${prefix}" OR NOT pc_cflags STREQUAL "-I${prefix}/include")
    message(FATAL_ERROR "pkg-config ${module}: prefix '${pc_prefix}', flags '${pc_cflags}' (installed to ${prefix})")
  endif()
endforeach()
# ---- end of the packaging checks ----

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
