# vlw_native_library(NAME FOLDERS dir... [FILES file...] [EXCLUDE file...]):
# a static library of the sources under the given folders of the source tree
# (tests excluded) and of single files, less the excluded files; folders and
# files are given relative to the source tree's root. It builds as NAME_STATIC
# (so the export macro is empty) against the compatibility layer.
function(vlw_native_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES;EXCLUDE;LIBS")
  set(sources)
  foreach(dir ${arg_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${VLW_ROOT}/${dir}/*.cpp ${VLW_ROOT}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/tests/")
  foreach(file ${arg_FILES})
    list(APPEND sources ${VLW_ROOT}/${file})
  endforeach()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${VLW_ROOT}/${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${VLW_ROOT})
  target_link_libraries(${name} PUBLIC vlwcompat ${arg_LIBS})
endfunction()

# vlw_native_test_program(NAME FOLDER LIBS lib... [FILES file...]
# [EXCLUDE file...]): the GoogleTest program of a library from every source
# of FOLDER (as the Win32 build globs it), or only from the FILES named
# (relative to FOLDER) where a folder's tests are split between programs,
# less the files that need what the native build lacks (a window, a wave
# device, the driver library, the registry, resources).
function(vlw_native_test_program name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBS;FILES;EXCLUDE;EXCLUDE_TESTS")
  if(arg_FILES)
    list(TRANSFORM arg_FILES PREPEND ${VLW_ROOT}/${dir}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${VLW_ROOT}/${dir}/*.cpp)
  endif()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${VLW_ROOT}/${dir}/${file})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} vlw_gtest_main)
  target_include_directories(${name} PRIVATE ${VLW_ROOT})
  # Single tests of an included file that need what the native build lacks.
  set(filter "")
  if(arg_EXCLUDE_TESTS)
    list(JOIN arg_EXCLUDE_TESTS ":" excluded)
    set(filter TEST_FILTER "-${excluded}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${filter}
    PROPERTIES TIMEOUT ${VLW_NATIVE_TEST_TIMEOUT})
endfunction()
