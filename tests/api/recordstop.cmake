# Manual recordings stopped through the exported functions, against a simulated camera.
tarn_add_test(test_api_record_stop ManualRecordStopTest.cpp ${TARN_PREVIEW_SUPPORT}
  LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_api_record_stop PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR})
