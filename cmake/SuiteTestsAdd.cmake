# Run by ctest when it starts (see vlw_add_suite_tests in
# cmake/SuiteTests.cmake): lists the tests of one GoogleTest program and adds
# one ctest entry per test suite, or per test where the program asks for
# that. Each entry runs its program once with a filter that names exactly its
# tests, so that under Wine a suite costs one process start, not one a test.
#
# Input variables (set by the generated include file):
#   VLW_EXE, VLW_EMULATOR, VLW_WORKING_DIR, VLW_CTEST_FILE, VLW_LABEL,
#   VLW_PREFIX, VLW_FILTER (a GoogleTest filter over the program's tests,
#   "" for all), VLW_SERIAL, VLW_SOUND_CARD, VLW_PER_CASE (lists of
#   GoogleTest patterns), VLW_PROPERTIES, VLW_SOUND_CARD_PROPERTIES,
#   VLW_CASE_TIMEOUT, VLW_MAX_TIMEOUT.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

# A GoogleTest pattern ("*" any text, "?" one character, whole name) as a
# regular expression.
function(vlw_pattern_regex pattern out)
  string(REGEX REPLACE "([][.+^$()|\\\\{}])" "\\\\\\1" regex "${pattern}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

# The regular expressions of PATTERNS, one each (CMake's regular
# expressions hold at most nine groups, so they are not joined into one).
function(vlw_patterns_regex out)
  set(regexes)
  foreach(p ${ARGN})
    vlw_pattern_regex("${p}" r)
    list(APPEND regexes "${r}")
  endforeach()
  set(${out} "${regexes}" PARENT_SCOPE)
endfunction()

# Whether NAME matches any of the regular expressions in the list REGEXES.
function(vlw_matches name regexes out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(regex IN LISTS regexes)
    if(name MATCHES "${regex}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Quotes an argument of add_test / set_tests_properties for the ctest file.
function(vlw_quote value out)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

# The entries of the program, written to VLW_CTEST_FILE. A function, so that
# its variables (named after suites) stay apart from those of the next
# program's listing, which ctest reads in the same scope.
function(vlw_add_suite_entries)
  execute_process(
    COMMAND ${VLW_EMULATOR} "${VLW_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${VLW_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${VLW_EXE} failed (${result}):\n${listing}")
  endif()

  # The listing: "Suite." lines, each followed by its "  Test" lines; the
  # comments after "#" (type and value parameters) may hold any character.
  string(REGEX REPLACE "[][;]" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(all_tests)
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
      list(APPEND all_tests "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()

  # The program's filter: positive patterns, then "-" and negative ones.
  set(only_regex "")
  set(not_regex "")
  if(NOT VLW_FILTER STREQUAL "")
    string(FIND "${VLW_FILTER}" "-" dash)
    if(dash EQUAL -1)
      set(positive "${VLW_FILTER}")
      set(negative "")
    else()
      string(SUBSTRING "${VLW_FILTER}" 0 ${dash} positive)
      math(EXPR after "${dash} + 1")
      string(SUBSTRING "${VLW_FILTER}" ${after} -1 negative)
    endif()
    if(positive STREQUAL "")
      set(positive "*")
    endif()
    string(REPLACE ":" ";" positive "${positive}")
    string(REPLACE ":" ";" negative "${negative}")
    vlw_patterns_regex(only_regex ${positive})
    vlw_patterns_regex(not_regex ${negative})
  endif()
  vlw_patterns_regex(serial_regex ${VLW_SERIAL})
  vlw_patterns_regex(sound_regex ${VLW_SOUND_CARD})
  vlw_patterns_regex(per_case_regex ${VLW_PER_CASE})

  # Each test of the program goes to one piece: its suite within its group
  # (run alone, on the sound card, or beside the others), or a piece of its
  # own where it runs in a fresh process. A piece's name and tests are kept
  # in variables named after its key.
  # A program whose every test holds the sound card's lock.
  list(FIND VLW_PROPERTIES sound_card at)
  set(program_on_sound_card FALSE)
  if(at GREATER -1)
    set(program_on_sound_card TRUE)
  endif()

  set(pieces)
  set(disabled)
  foreach(test IN LISTS all_tests)
    string(REGEX MATCH "^[^.]*" test_suite "${test}")
    # What "Suite.*" runs: every test of the suite but the disabled ones.
    set(is_disabled FALSE)
    if(test MATCHES "(^|[./])DISABLED_")
      set(is_disabled TRUE)
    else()
      string(MAKE_C_IDENTIFIER "suite_${test_suite}" in_suite_var)
      list(APPEND ${in_suite_var} "${test}")
    endif()
    if(NOT "${only_regex}" STREQUAL "")
      vlw_matches("${test}" "${only_regex}" wanted)
      vlw_matches("${test}" "${not_regex}" unwanted)
      if(NOT wanted OR unwanted)
        continue()
      endif()
    endif()
    if(is_disabled)
      list(APPEND disabled "${test}")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "accepted_${test_suite}" accepted_var)
    list(APPEND ${accepted_var} "${test}")
    vlw_matches("${test}" "${serial_regex}" is_serial)
    vlw_matches("${test}" "${sound_regex}" is_sound)
    vlw_matches("${test}" "${per_case_regex}" per_case)
    if(is_serial)
      set(group serial)
    elseif(is_sound OR program_on_sound_card)
      set(group sound_card)
    else()
      set(group other)
    endif()
    if(per_case)
      set(key "${group}|${test}")
    else()
      set(key "${group}|${test_suite}")
    endif()
    string(MAKE_C_IDENTIFIER "piece_${key}" var)
    if(NOT DEFINED ${var})
      list(APPEND pieces "${key}")
      set(${var}_group "${group}")
      set(${var}_suite "${test_suite}")
      set(${var}_per_case ${per_case})
    endif()
    list(APPEND ${var} "${test}")
  endforeach()

  set(script "")
  foreach(key IN LISTS pieces)
    string(MAKE_C_IDENTIFIER "piece_${key}" var)
    set(tests ${${var}})
    set(group ${${var}_group})
    set(test_suite "${${var}_suite}")
    string(MAKE_C_IDENTIFIER "suite_${test_suite}" in_suite_var)
    set(in_suite ${${in_suite_var}})
    list(LENGTH tests count)

    # The filter names exactly the piece's tests: the whole suite, the suite
    # less its tests that run elsewhere, or the tests one by one.
    if("${tests}" STREQUAL "${in_suite}")
      set(filter "${test_suite}.*")
    else()
      set(elsewhere ${in_suite})
      list(REMOVE_ITEM elsewhere ${tests})
      list(JOIN elsewhere ":" minus)
      list(JOIN tests ":" listed)
      string(LENGTH "${minus}" minus_length)
      string(LENGTH "${listed}" listed_length)
      if(minus_length LESS listed_length)
        set(filter "${test_suite}.*-${minus}")
      else()
        set(filter "${listed}")
      endif()
    endif()

    # Named after the suite, unless the suite is split between groups.
    string(MAKE_C_IDENTIFIER "accepted_${test_suite}" accepted_var)
    set(accepted ${${accepted_var}})
    if("${tests}" STREQUAL "${accepted}" OR group STREQUAL "other")
      set(name "${VLW_PREFIX}${test_suite}")
    elseif(count EQUAL 1)
      set(name "${VLW_PREFIX}${tests}")
    else()
      set(name "${VLW_PREFIX}${test_suite}.${group}")
    endif()
    if(${var}_per_case)
      set(name "${VLW_PREFIX}${tests}")
    endif()

    # A suite may take as long as its tests together; a hang is still
    # stopped within VLW_MAX_TIMEOUT.
    math(EXPR timeout "${VLW_CASE_TIMEOUT} * ${count}")
    if(timeout GREATER VLW_MAX_TIMEOUT)
      set(timeout ${VLW_MAX_TIMEOUT})
    endif()
    # Without timings of an earlier run, ctest starts the entries of the
    # highest COST first: those that run alone (a chain that holds every
    # other entry back), then the sound card's chain, then the biggest suites.
    if(group STREQUAL "serial")
      math(EXPR cost "10000 + ${count}")
      set(group_properties RUN_SERIAL TRUE COST ${cost})
    elseif(group STREQUAL "sound_card")
      math(EXPR cost "1000 + ${count}")
      set(group_properties ${VLW_SOUND_CARD_PROPERTIES} COST ${cost})
    else()
      set(group_properties COST ${count})
    endif()

    vlw_quote("${name}" qname)
    vlw_quote("${VLW_EXE}" qexe)
    vlw_quote("--gtest_filter=${filter}" qfilter)
    set(emulator "")
    foreach(part ${VLW_EMULATOR})
      vlw_quote("${part}" qpart)
      string(APPEND emulator " ${qpart}")
    endforeach()
    set(props "")
    foreach(p ${VLW_PROPERTIES} ${group_properties})
      vlw_quote("${p}" qp)
      string(APPEND props " ${qp}")
    endforeach()
    vlw_quote("${VLW_WORKING_DIR}" qdir)
    string(APPEND script
      "add_test(${qname}${emulator} ${qexe} ${qfilter})\n"
      "set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${qdir}"
      " LABELS ${VLW_LABEL} TIMEOUT ${timeout}"
      " SKIP_REGULAR_EXPRESSION [==[Every test that ran was skipped\\.]==]${props})\n")
  endforeach()

  # Disabled tests stay listed as such, as ctest lists them.
  foreach(test IN LISTS disabled)
    vlw_quote("${VLW_PREFIX}${test}" qname)
    vlw_quote("${VLW_EXE}" qexe)
    string(APPEND script
      "add_test(${qname} ${qexe})\n"
      "set_tests_properties(${qname} PROPERTIES DISABLED TRUE LABELS ${VLW_LABEL})\n")
  endforeach()

  file(WRITE "${VLW_CTEST_FILE}" "${script}")
endfunction()

vlw_add_suite_entries()
cmake_policy(POP)
