add_executable(talvo_record_tool ${TARN_TEST_DIR}/RecordTool.cpp)
target_link_libraries(talvo_record_tool PRIVATE Talvo tarn_warnings)

tarn_add_test(test_player_recording RecordingTest.cpp PlayerFixture.cpp ClipMaker.cpp DeviceAvi.cpp
  ../decode/RiffWalker.cpp LIBS Talvo tarn_stream tarn_writebehind PkgConfig::FFMPEG)
target_include_directories(test_player_recording PRIVATE ${TARN_TEST_DIR}/../decode)
target_compile_definitions(test_player_recording PRIVATE TALVO_RECORD_TOOL="$<TARGET_FILE:talvo_record_tool>")
add_dependencies(test_player_recording talvo_record_tool)
target_compile_definitions(test_player_recording PRIVATE AVI_RECORD_TOOL="$<TARGET_FILE:avi_record_tool>")
add_dependencies(test_player_recording avi_record_tool)
