# Live view through the exported functions against a simulated camera.
set(TARN_PREVIEW_SUPPORT LivePreviewFixture.cpp ../decode/PictureReceiver.cpp ../platform/ClipMaker.cpp)
tarn_add_test(test_api_preview LivePreviewTest.cpp LinkLossTest.cpp WindowCommandsTest.cpp SnapshotTest.cpp DeviceDepartureTest.cpp RecorderChannelsTest.cpp LiveSessionMembersTest.cpp LiveStressTest.cpp DeviceConnectionApiTest.cpp ${TARN_PREVIEW_SUPPORT}
  LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_api_preview PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR})
tarn_add_test(test_api_slow_host SlowHostTest.cpp ../decode/PictureReceiver.cpp
  LIBS tarn_core tarn_devsim tarn_stream)
target_include_directories(test_api_slow_host PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR})
