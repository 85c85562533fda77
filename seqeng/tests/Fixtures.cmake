# Host-side test steps of the engine's tests: each test area keeps its steps
# in a file of its own under fixtures/; all of them are included here.
file(GLOB seqeng_fixture_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixtures/*.cmake)
list(SORT seqeng_fixture_files)
foreach(fixture_file ${seqeng_fixture_files})
  include(${fixture_file})
endforeach()
