tarn_add_test(test_channel_recording ChannelRecordingTest.cpp MediaChecks.cpp RecordedStreams.cpp RiffWalker.cpp
  ../platform/ClipMaker.cpp LIBS tarn_core tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_channel_recording PRIVATE ${TARN_TEST_DIR} ${TARN_TEST_DIR}/../platform)
