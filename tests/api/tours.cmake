tarn_add_test(test_api_tours ToursApiTest.cpp LIBS tarn_core)
# A tour against a simulated camera, on the live preview's fixture.
tarn_add_test(test_api_tour_play TourPlayTest.cpp LivePreviewFixture.cpp ../decode/PictureReceiver.cpp
  ../platform/ClipMaker.cpp LIBS tarn_core tarn_devsim tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_api_tour_play PRIVATE ${TARN_TEST_DIR}/../platform ${TARN_TEST_DIR})
