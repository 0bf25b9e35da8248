add_executable(avi_record_tool ${TARN_TEST_DIR}/AviRecordTool.cpp)
target_include_directories(avi_record_tool PRIVATE ${TARN_TEST_DIR})
target_link_libraries(avi_record_tool PRIVATE tarn_core tarn_warnings)

tarn_add_test(test_avi_writer AviWriterTest.cpp RiffWalker.cpp MediaChecks.cpp ../platform/ClipMaker.cpp ../platform/PlayerFixture.cpp
  LIBS tarn_core tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_avi_writer PRIVATE ${TARN_TEST_DIR} ${TARN_TEST_DIR}/../platform)
target_compile_definitions(test_avi_writer PRIVATE AVI_RECORD_TOOL="$<TARGET_FILE:avi_record_tool>")
add_dependencies(test_avi_writer avi_record_tool)
