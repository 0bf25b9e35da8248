tarn_add_test(test_playback_clips PlaybackClipTest.cpp PlaybackHostFixture.cpp ../decode/PictureReceiver.cpp
  ../decode/MediaChecks.cpp ../decode/RiffWalker.cpp ../platform/ClipMaker.cpp
  LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_playback_clips PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR}/../decode)
tarn_add_test(test_playback_pictures PlaybackPicturesTest.cpp PlaybackHostFixture.cpp TalkDevices.cpp
  ../decode/PictureReceiver.cpp ../platform/ClipMaker.cpp LIBS tarn_core tarn_devsim tarn_stream)
target_include_directories(test_playback_pictures PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR}/../decode)
