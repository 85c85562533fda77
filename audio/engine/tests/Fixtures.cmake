# Host-side test steps of the engine's tests (oracles that run on the Linux
# side: sox, soxi, sndfile-info). Each test area keeps its steps in a file of
# its own under fixtures/; all of them are included here.
file(GLOB vlwaud_fixture_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixtures/*.cmake)
list(SORT vlwaud_fixture_files)
foreach(fixture_file ${vlwaud_fixture_files})
  include(${fixture_file})
endforeach()
