# Precompiled headers: the Windows headers, which nearly every source
# includes and which take most of a small file's compile time, the standard
# headers the sources use most, and GoogleTest for the test programs. Each
# C++ library and program of the project gets them (not the third-party
# ones), so each of its sources starts from the precompiled state. The full
# <windows.h> is precompiled: a source that asks for the lean one then sees
# more declarations than it needs, never fewer.
# ccache caches these compiles too: CMake includes the header with -include
# and CCACHE_SLOPPINESS (cmake/CompilerCache.cmake) has pch_defines and
# time_macros. VLW_PCH=OFF builds without them.
option(VLW_PCH "Precompile the Windows, standard and GoogleTest headers" ON)

set(VLW_PCH_HEADERS
  <windows.h>
  <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <memory> <mutex> <string> <vector>)

# The project's targets of DIR and the folders below it.
function(vlw_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    vlw_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's libraries and programs below the source folder, not the
# third-party ones: the test programs (those that link the GoogleTest main)
# in TESTS, the others in PRODUCT. Without the tests GoogleTest's folder is
# not set, and an empty pattern would match every target.
function(vlw_compiled_targets product tests)
  vlw_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(found_product)
  set(found_tests)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(source_dir ${t} SOURCE_DIR)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR (VLW_GTEST_SOURCE AND source_dir MATCHES "^${VLW_GTEST_SOURCE}"))
      continue()
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links AND "vlw_gtest_main" IN_LIST links)
      list(APPEND found_tests ${t})
    else()
      list(APPEND found_product ${t})
    endif()
  endforeach()
  set(${product} ${found_product} PARENT_SCOPE)
  set(${tests} ${found_tests} PARENT_SCOPE)
endfunction()

# The headers, for the C++ sources only.
function(vlw_cxx_only out)
  set(result)
  foreach(h ${ARGN})
    list(APPEND result "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Two headers are compiled, once each, by two small donor libraries: the
# plain set, and the set with GoogleTest for the test programs. Every other
# target reuses one of them, which saves a compile and about 130 MB of disk
# for each target. The targets differ only in macros of their own (the
# NAME_BUILD export switches), which none of these headers reads, so one
# header serves all; -Winvalid-pch would name a target that it does not.
function(vlw_precompile_headers)
  if(NOT VLW_PCH)
    return()
  endif()
  vlw_compiled_targets(product tests)
  set(empty_source ${CMAKE_BINARY_DIR}/vlw_pch/Empty.cpp)
  file(WRITE ${empty_source} "// The donor of a precompiled header: no code of its own.\n")
  set(donors vlw_pch)
  add_library(vlw_pch STATIC EXCLUDE_FROM_ALL ${empty_source})
  vlw_cxx_only(plain ${VLW_PCH_HEADERS})
  target_precompile_headers(vlw_pch PRIVATE ${plain})
  if(TARGET vlw_gtest_main)
    list(APPEND donors vlw_pch_tests)
    add_library(vlw_pch_tests STATIC EXCLUDE_FROM_ALL ${empty_source})
    target_link_libraries(vlw_pch_tests PRIVATE vlw_gtest_main)
    vlw_cxx_only(with_tests ${VLW_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    target_precompile_headers(vlw_pch_tests PRIVATE ${with_tests})
  endif()
  foreach(t ${product})
    target_precompile_headers(${t} REUSE_FROM vlw_pch)
  endforeach()
  foreach(t ${tests})
    target_precompile_headers(${t} REUSE_FROM vlw_pch_tests)
  endforeach()
endfunction()
