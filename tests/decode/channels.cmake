set(TARN_DECODE_CLIPS ../platform/ClipMaker.cpp)
tarn_add_test(test_decode_pictures ChannelPicturesTest.cpp ChannelControlsTest.cpp ChannelFixture.cpp PictureReceiver.cpp
  ${TARN_DECODE_CLIPS} LIBS tarn_core tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_decode_pictures PRIVATE ${TARN_TEST_DIR}/../platform)
tarn_add_test(test_decode_manager DecodeManagerTest.cpp LIBS tarn_core tarn_stream)
target_include_directories(test_decode_manager PRIVATE ${TARN_TEST_DIR}/../platform)
