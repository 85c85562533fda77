# vlw_fuzz_target(NAME LIBS lib...): the fuzzer fuzz_NAME from NAME/Fuzz*.cpp,
# the seed writer seed_NAME from NAME/Seed*.cpp, the seed corpus it writes
# into the build tree (corpus/NAME/seeds, made at build time), and the ctest
# entry fuzz.NAME.replay that runs the fuzzer once over every seed, the kept
# corpus (corpus/NAME/) and every kept regression input (regressions/NAME/).
function(vlw_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/Fuzz*.cpp)
  file(GLOB seed_sources CONFIGURE_DEPENDS ${dir}/Seed*.cpp)

  add_executable(fuzz_${name} ${fuzz_sources})
  target_link_libraries(fuzz_${name} PRIVATE ${arg_LIBS})
  target_include_directories(fuzz_${name} PRIVATE ${VLW_ROOT})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)

  add_executable(seed_${name} ${seed_sources})
  target_link_libraries(seed_${name} PRIVATE ${arg_LIBS})
  target_include_directories(seed_${name} PRIVATE ${VLW_ROOT})

  set(seeds ${CMAKE_BINARY_DIR}/corpus/${name}/seeds)
  add_custom_command(OUTPUT ${seeds}/.made
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND $<TARGET_FILE:seed_${name}> ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}/.made
    DEPENDS seed_${name}
    COMMENT "Seed corpus of fuzz_${name}")
  add_custom_target(seeds_${name} ALL DEPENDS ${seeds}/.made)

  if(VLW_NATIVE_TESTS)
    add_test(NAME fuzz.${name}.replay
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/replay.sh ${name} $<TARGET_FILE:fuzz_${name}> ${seeds}
              ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name})
    set_tests_properties(fuzz.${name}.replay PROPERTIES TIMEOUT ${VLW_NATIVE_TEST_TIMEOUT})
  endif()
endfunction()
