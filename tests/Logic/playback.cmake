tarn_add_test(test_record_query RecordQueryTest.cpp PlaybackHostFixture.cpp LIBS tarn_core tarn_devsim tarn_stream)
tarn_add_test(test_device_playback DevicePlaybackTest.cpp PlaybackWindowQueriesTest.cpp PlaybackHostFixture.cpp
  ../decode/PictureReceiver.cpp
  LIBS tarn_core tarn_devsim tarn_stream)
target_include_directories(test_device_playback PRIVATE ${TARN_TEST_DIR}/../platform)
tarn_add_test(test_shared_names SharedNamesTest.cpp PlaybackHostFixture.cpp ../decode/MediaChecks.cpp ../decode/PictureReceiver.cpp
  ../decode/RiffWalker.cpp ../platform/ClipMaker.cpp
  LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_shared_names PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR}/../decode)
