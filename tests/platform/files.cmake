tarn_add_test(test_file_player FilePlayerTest.cpp PlayerFixture.cpp ClipMaker.cpp DeviceAvi.cpp
  LIBS talvo_core PkgConfig::FFMPEG)
target_compile_definitions(test_file_player PRIVATE AVI_RECORD_TOOL="$<TARGET_FILE:avi_record_tool>")
add_dependencies(test_file_player avi_record_tool)
