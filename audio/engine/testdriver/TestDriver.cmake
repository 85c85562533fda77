# VLWAUDTD.DLL: a driver library of the tests' own, offering the driver's COM
# entry points and a driver object with IConfig, IFileSys and IWaveDev. The
# tests load it by path from their own folder.
file(GLOB vlwaud_testdriver_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(vlwaud_testdriver SHARED ${vlwaud_testdriver_sources})
set_target_properties(vlwaud_testdriver PROPERTIES
  PREFIX "" SUFFIX ".DLL" OUTPUT_NAME VLWAUDTD)
target_include_directories(vlwaud_testdriver PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vlwaud_testdriver PRIVATE VLWAUD VLWUTIL ole32 uuid advapi32)
# COM entry points and the tests' controls keep undecorated names.
target_link_options(vlwaud_testdriver PRIVATE -Wl,--kill-at)
