tarn_add_test(test_recording RecordingTest.cpp RecordingHostTest.cpp RecordingNextFileTest.cpp RecordingFixture.cpp RecordedFiles.cpp ../decode/PictureReceiver.cpp
  ../decode/MediaChecks.cpp ../decode/RecordedStreams.cpp ../decode/RiffWalker.cpp ../platform/ClipMaker.cpp
  LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_recording PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR}/../decode)
tarn_add_test(test_record_supervision RecordSupervisionTest.cpp LIBS tarn_core)
