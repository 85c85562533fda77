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

function(vlw_precompile_headers)
  if(NOT VLW_PCH)
    return()
  endif()
  vlw_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(source_dir ${t} SOURCE_DIR)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR source_dir MATCHES "^${VLW_GTEST_SOURCE}")
      continue()
    endif()
    set(headers ${VLW_PCH_HEADERS})
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links AND "vlw_gtest_main" IN_LIST links)
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    set(cxx_headers)
    foreach(h ${headers})
      list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
    endforeach()
    target_precompile_headers(${t} PRIVATE ${cxx_headers})
  endforeach()
endfunction()
