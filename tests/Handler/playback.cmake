tarn_add_test(test_conversion ConversionTest.cpp ../Logic/PlaybackHostFixture.cpp LIBS tarn_core tarn_devsim tarn_stream)
tarn_add_test(test_local_playback LocalPlaybackTest.cpp ../Logic/PlaybackHostFixture.cpp ../decode/PictureReceiver.cpp
  ../platform/ClipMaker.cpp LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_local_playback PRIVATE ${TARN_TEST_DIR}/../platform)
