# vlw_add_library(NAME folder...): a shared library built as NAME.DLL from
# every source under the given folders (tests excluded). NAME_BUILD is defined
# while it is compiled, which its export macro turns into dllexport.
function(vlw_add_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.rc)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    # A library whose sources are still to come builds as an empty module.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".DLL" OUTPUT_NAME ${name})
  target_compile_definitions(${name} PRIVATE ${name}_BUILD)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Debug information in the test programs, for a debugger (off: each test
# starts faster without it).
option(VLW_TEST_DEBUG_INFO "Keep debug information in the test programs" OFF)

# The tests that use the sound card: the prefix's wave devices (whose one
# capture file tests read back) or the sound-card driver beside the programs
# (whose settings file is shared). They hold one lock, so they run one at a
# time, beside the tests that use no sound card; being a chain, they are
# started early (a run without timings of an earlier one starts the tests
# of the highest COST first), so that the chain ends with the others.
set(VLW_SOUND_CARD_TEST_PROPERTIES RESOURCE_LOCK sound_card COST 100)

# The host-side steps that take half a minute or more (MIDI files played
# through the capture ports, renders measured by sox): started early, after
# the chains, so that none of them is left to run alone at the end.
set(VLW_LONG_STEP_COST 500)

include(${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# A test program compiles its sources in batches of this many, each batch as
# one source (a unity build): the Windows, standard and GoogleTest headers
# and the project's headers a batch shares are read and instantiated once
# instead of once per file, which takes the test build to about a third of
# its compile time. So the names a test file declares at file scope (in its
# unnamed namespace too) must differ from those of the other test files of
# its program, and a using-directive at file scope reaches the files after
# it: qualify a name that two namespaces offer. 0 compiles each file alone.
set(VLW_UNITY_TESTS 8 CACHE STRING "Test sources per compile (0: one each)")

# vlw_add_test_program(NAME folder LIBS... [PROPERTIES prop value...]
#                      [SERIAL_TESTS pattern...] [SOUND_CARD_TESTS pattern...]
#                      [PER_CASE_TESTS pattern...]):
# one GoogleTest program from the sources of folder, run by ctest through
# Wine, one ctest entry per test suite (cmake/SuiteTests.cmake); PROPERTIES
# are set on every one of them. The patterns are GoogleTest filter patterns
# (e.g. "FieldDialogTest.*"):
# - the tests of SERIAL_TESTS run alone (RUN_SERIAL): those that need the
#   keyboard focus, which a window of any test run beside them would take;
# - the tests of SOUND_CARD_TESTS use the sound card (see above);
# - the tests of PER_CASE_TESTS each run in a process of their own.
# The other tests run side by side.
function(vlw_add_test_program name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PROPERTIES;SERIAL_TESTS;SOUND_CARD_TESTS;PER_CASE_TESTS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} vlw_gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(VLW_UNITY_TESTS GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VLW_UNITY_TESTS})
    # A fixture in an unnamed namespace of an included file is as private
    # as in a file of its own; GCC warns only because it is not the main file.
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(NOT VLW_TEST_DEBUG_INFO)
    # Every test starts its program anew under Wine; with its debug
    # sections (up to 70 MB) a program took about a second longer to start.
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
  vlw_add_suite_tests(${name}
    SERIAL_TESTS ${arg_SERIAL_TESTS}
    SOUND_CARD_TESTS ${arg_SOUND_CARD_TESTS}
    PER_CASE_TESTS ${arg_PER_CASE_TESTS}
    PROPERTIES ${arg_PROPERTIES})
endfunction()
