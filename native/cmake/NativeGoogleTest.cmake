# GoogleTest from Debian's source package, built with the native compiler
# and the same sanitizer flags as the code under test.
set(VLW_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${VLW_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -w)
  endif()
endforeach()

include(GoogleTest)

# The test programs' shared main, as in the Win32 build.
add_library(vlw_native_gtest_main STATIC ${VLW_ROOT}/tests/support/TestMain.cpp)
target_link_libraries(vlw_native_gtest_main PUBLIC gtest gmock)
target_include_directories(vlw_native_gtest_main PUBLIC ${VLW_ROOT})
