# GoogleTest from Debian's source package, built with the build's compiler
# (the cross compiler, or the host's in the native build).
set(VLW_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VLW_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Third-party code: its warnings are not ours to fix.
foreach(t gtest gtest_main gmock gmock_main)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -w)
  endif()
endforeach()

include(GoogleTest)

# Our own main: the test environment (temp folders, drive of fixtures) is the
# same for every test program.
get_filename_component(vlw_gtest_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_library(vlw_gtest_main STATIC ${vlw_gtest_root}/tests/support/TestMain.cpp)
target_link_libraries(vlw_gtest_main PUBLIC gtest gmock)
target_include_directories(vlw_gtest_main PUBLIC ${vlw_gtest_root})

# Window helpers of the Windows test programs: screenshots saved as
# artifacts of the run, and an answerer of the message boxes and dialogs a
# test's code opens. The native build has no windows.
if(WIN32)
  # Window screenshots that test programs save as artifacts of the run.
  add_library(vlw_windowshot STATIC ${vlw_gtest_root}/tests/support/shots/WindowShot.cpp)
  target_include_directories(vlw_windowshot PUBLIC ${vlw_gtest_root})
  target_link_libraries(vlw_windowshot PUBLIC user32 gdi32)

  # Answers the message boxes and modal dialogs a test's code opens.
  add_library(vlw_boxanswer STATIC ${vlw_gtest_root}/tests/support/boxes/BoxAnswerer.cpp)
  target_include_directories(vlw_boxanswer PUBLIC ${vlw_gtest_root})
  target_link_libraries(vlw_boxanswer PUBLIC user32)
endif()
