# A host process killed while it records, and the library started again.
add_executable(tarn_record_crash_host ${TARN_TEST_DIR}/RecordCrashHost.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
target_link_libraries(tarn_record_crash_host PRIVATE TarnClient Qt5::Widgets tarn_warnings)
tarn_add_test(test_api_record_crash RecordCrashTest.cpp ../decode/MediaChecks.cpp ../decode/RiffWalker.cpp
  ../decode/PictureReceiver.cpp ../platform/ClipMaker.cpp LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_api_record_crash PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR}/../decode)
target_compile_definitions(test_api_record_crash PRIVATE
  TARN_RECORD_CRASH_HOST="$<TARGET_FILE:tarn_record_crash_host>")
add_dependencies(test_api_record_crash tarn_record_crash_host)
