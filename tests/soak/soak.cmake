# tarn-soak: a long run of the library as a host drives it, against simulated
# devices that drop, hang and return (scripts/soak). It is no ctest test: a
# run lasts minutes; the build only keeps it compiling.
add_executable(tarn-soak
  ${TARN_TEST_DIR}/SoakMain.cpp ${TARN_TEST_DIR}/SoakRun.cpp ${TARN_TEST_DIR}/SoakRun.h
  ${TARN_TEST_DIR}/SoakOptions.cpp ${TARN_TEST_DIR}/SoakOptions.h
  ${TARN_TEST_DIR}/DeviceFleet.cpp ${TARN_TEST_DIR}/DeviceFleet.h
  ${TARN_TEST_DIR}/SoakHost.cpp ${TARN_TEST_DIR}/SoakHost.h ${TARN_TEST_DIR}/PictureSink.h
  ${TARN_TEST_DIR}/HostActions.cpp ${TARN_TEST_DIR}/HostActions.h
  ${TARN_TEST_DIR}/ResourceSampler.cpp ${TARN_TEST_DIR}/ResourceSampler.h
  ${TARN_TEST_DIR}/EndChecks.cpp ${TARN_TEST_DIR}/EndChecks.h
  ${TARN_TEST_DIR}/Watchdog.cpp ${TARN_TEST_DIR}/Watchdog.h
  ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
target_link_libraries(tarn-soak PRIVATE TarnClient Qt5::Widgets Threads::Threads tarn_warnings)
add_dependencies(tarn-soak tarn-devsim)
