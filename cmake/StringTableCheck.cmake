# The check that no module's string table gives one ID two different texts
# (tools/res/check-string-ids.py). The resource compiler keeps one of two
# such strings without a word, and a box then shows another box's text; the
# scripts of a program come from many folders (each view and dialog keeps
# its own), so such a clash is easy to make and hard to see.
#
# vlw_add_string_table_check(): after every target is defined, writes the
# manifest of each program and library that compiles resource scripts
# (the scripts, include folders and definitions it compiles them with) and
# adds the ctest entry resources.string_ids that reads it.
function(vlw_add_string_table_check)
  if(NOT VLW_BUILD_TESTS OR NOT CMAKE_RC_COMPILER)
    return()
  endif()
  find_program(VLW_CHECK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  vlw_compiled_targets(product tests)
  set(content "")
  foreach(t ${product} ${tests})
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    set(scripts)
    foreach(s ${sources})
      if(s MATCHES "\\.rc$" AND NOT s MATCHES "\\$<")
        if(NOT IS_ABSOLUTE "${s}")
          set(s ${source_dir}/${s})
        endif()
        list(APPEND scripts ${s})
      endif()
    endforeach()
    if(NOT scripts)
      continue()
    endif()
    list(JOIN scripts "\nrc " rc_lines)
    string(APPEND content "module ${t}\nrc ${rc_lines}\n"
      "include $<JOIN:$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>>,\ninclude >\n"
      "define $<JOIN:$<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>,\ndefine >\n")
  endforeach()
  set(manifest ${CMAKE_BINARY_DIR}/string-tables.txt)
  file(GENERATE OUTPUT ${manifest} CONTENT "${content}")
  add_test(NAME resources.string_ids
    COMMAND ${VLW_CHECK_PYTHON} ${CMAKE_SOURCE_DIR}/tools/res/check-string-ids.py --cpp ${CMAKE_C_COMPILER} ${manifest})
  set_tests_properties(resources.string_ids PROPERTIES TIMEOUT 120 LABELS resources)
  # The check itself over small scripts of its own: a clash across two
  # scripts or through an include fails, one text twice passes.
  add_test(NAME resources.string_ids_cases
    COMMAND ${VLW_CHECK_PYTHON} ${CMAKE_SOURCE_DIR}/tools/res/tests/check-string-ids-cases.py ${CMAKE_C_COMPILER})
  set_tests_properties(resources.string_ids_cases PROPERTIES TIMEOUT 120 LABELS resources)
endfunction()
