# The benchmark programs of bench/, built from the same sources as in the
# Win32 build. Their instruction counts (bench/callgrind.sh) come from a
# configuration without sanitizers and fuzzing.
add_executable(bench_containers ${VLW_ROOT}/bench/containers/BenchContainers.cpp)
target_link_libraries(bench_containers PRIVATE vlwutil_native)
add_executable(bench_mixing ${VLW_ROOT}/bench/audio/BenchMixing.cpp)
target_link_libraries(bench_mixing PRIVATE vlwaud_native)
add_executable(bench_tempo ${VLW_ROOT}/bench/seqeng/BenchTempo.cpp)
target_link_libraries(bench_tempo PRIVATE seqeng_native)
add_executable(bench_streams ${VLW_ROOT}/bench/seqeng/BenchStreams.cpp)
target_link_libraries(bench_streams PRIVATE seqeng_native)
add_executable(bench_merged_view ${VLW_ROOT}/bench/seqeng/BenchMergedView.cpp)
target_link_libraries(bench_merged_view PRIVATE seqeng_native)
# The archive on the tests' driver library, a built-in module here.
add_executable(bench_archive ${VLW_ROOT}/bench/audio/BenchArchive.cpp)
target_link_libraries(bench_archive PRIVATE vlwaud_testdriver_native vlwaud_native vlwutil_native)
add_executable(bench_work_file ${VLW_ROOT}/bench/seqeng/BenchWorkFile.cpp)
target_link_libraries(bench_work_file PRIVATE seqeng_native)
add_executable(bench_smf ${VLW_ROOT}/bench/seqeng/BenchSmf.cpp)
target_link_libraries(bench_smf PRIVATE seqeng_native)
# A script loop of 1,000,000 passes beside a plain C++ loop.
add_executable(bench_qsl_loop ${VLW_ROOT}/bench/qsl/BenchQslLoop.cpp)
target_link_libraries(bench_qsl_loop PRIVATE nxqsl_core_native)

add_executable(bench_panel_flush ${VLW_ROOT}/bench/panels/BenchPanelFlush.cpp)
target_include_directories(bench_panel_flush PRIVATE ${VLW_ROOT})
target_link_libraries(bench_panel_flush PRIVATE nxpanels_model_native seqeng_native vlwaud_native vlwutil_native)

# The staff layout of 500 measures on 16 staves, page after page, beside a
# plain pass that buckets the same notes into measures and voices.
add_executable(bench_staff_layout ${VLW_ROOT}/bench/staff/BenchStaffLayout.cpp)
target_include_directories(bench_staff_layout PRIVATE ${VLW_ROOT})
target_link_libraries(bench_staff_layout PRIVATE nxviews_staffengine_native nxshell_values_native seqeng_native vlwaud_native vlwutil_native)

# The staff hit test per mouse move over the first page of the same long
# score, with and without the element search.
add_executable(bench_staff_hittest ${VLW_ROOT}/bench/staff/BenchStaffHitTest.cpp)
target_include_directories(bench_staff_hittest PRIVATE ${VLW_ROOT})
target_link_libraries(bench_staff_hittest PRIVATE nxviews_staffengine_native nxshell_values_native seqeng_native vlwaud_native vlwutil_native)

# Cooking play buffers from a dense song beside a plain merge into a vector.
# The library leaves the transport out; cooking itself needs no core.
add_executable(bench_cook ${VLW_ROOT}/bench/seqeng/BenchCook.cpp
  ${VLW_ROOT}/seqeng/realtime/transport/Chase.cpp
  ${VLW_ROOT}/seqeng/realtime/transport/PlayBufferCook.cpp
  ${VLW_ROOT}/seqeng/realtime/transport/PlayingList.cpp
  ${VLW_ROOT}/seqeng/realtime/transport/CookWindow.cpp)
target_include_directories(bench_cook PRIVATE ${VLW_ROOT})
target_link_libraries(bench_cook PRIVATE seqeng_native vlwaud_native vlwutil_native)
