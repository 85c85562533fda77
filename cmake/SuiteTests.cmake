# vlw_add_suite_tests(TARGET [PREFIX prefix] [FILTER gtest-filter]
#                     [SERIAL_TESTS pattern...] [SOUND_CARD_TESTS pattern...]
#                     [PER_CASE_TESTS pattern...] [PROPERTIES prop value...]):
# the ctest entries of a GoogleTest program, one per test suite. Under Wine
# every process start costs about half a second of CPU, while most tests
# take milliseconds, so each suite runs in one process; GoogleTest still
# names each failed test in the output. The patterns are GoogleTest filter
# patterns (e.g. "FieldDialogTest.*"):
# - SERIAL_TESTS run alone (RUN_SERIAL);
# - SOUND_CARD_TESTS hold the sound card's lock (VLW_SOUND_CARD_TEST_PROPERTIES);
# - PER_CASE_TESTS get one entry per test, each in a fresh process, for the
#   tests that really need one;
# - FILTER keeps only the tests it selects, PREFIX goes before every name
#   (to run the same tests again in another setting).
# A suite that the patterns split is split into one entry per part. The
# tests are listed when ctest starts (as gtest_discover_tests' PRE_TEST
# mode does) and again only after the program was built anew. Each entry is
# labelled with the program's name, so `ctest -L NAME` runs one program and
# `ctest -R Suite` one suite.
set(VLW_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsAdd.cmake)

# The time one test may take; a suite's entry may take that for each of its
# tests, up to VLW_SUITE_MAX_TIMEOUT.
set(VLW_CASE_TIMEOUT 120)
set(VLW_SUITE_MAX_TIMEOUT 900)

function(vlw_add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;FILTER" "SERIAL_TESTS;SOUND_CARD_TESTS;PER_CASE_TESTS;PROPERTIES")
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  string(MAKE_C_IDENTIFIER "${target}_${arg_PREFIX}" base)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${base})
  set(ctest_file "${base}suites.cmake")
  set(include_file "${base}suites_include.cmake")
  # Bracket arguments keep every character of the lists as it is.
  set(vars "")
  foreach(pair
      "VLW_EMULATOR;${emulator}" "VLW_WORKING_DIR;${CMAKE_CURRENT_BINARY_DIR}"
      "VLW_CTEST_FILE;${ctest_file}" "VLW_LABEL;${target}" "VLW_PREFIX;${arg_PREFIX}"
      "VLW_FILTER;${arg_FILTER}" "VLW_SERIAL;${arg_SERIAL_TESTS}"
      "VLW_SOUND_CARD;${arg_SOUND_CARD_TESTS}" "VLW_PER_CASE;${arg_PER_CASE_TESTS}"
      "VLW_PROPERTIES;${arg_PROPERTIES}"
      "VLW_SOUND_CARD_PROPERTIES;${VLW_SOUND_CARD_TEST_PROPERTIES}"
      "VLW_CASE_TIMEOUT;${VLW_CASE_TIMEOUT}" "VLW_MAX_TIMEOUT;${VLW_SUITE_MAX_TIMEOUT}")
    list(POP_FRONT pair var)
    string(APPEND vars "  set(${var} [==[${pair}]==])\n")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${ctest_file}\" OR
     NOT \"${ctest_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR
     NOT \"${ctest_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"${ctest_file}\" IS_NEWER_THAN \"${VLW_SUITE_TESTS_SCRIPT}\")
    set(VLW_EXE \"$<TARGET_FILE:${target}>\")
${vars}    include(\"${VLW_SUITE_TESTS_SCRIPT}\")
  endif()
  include(\"${ctest_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
