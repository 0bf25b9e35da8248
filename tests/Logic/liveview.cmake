tarn_add_test(test_liveview LiveViewTest.cpp ../decode/PictureReceiver.cpp LIBS tarn_core tarn_devsim tarn_stream)
target_include_directories(test_liveview PRIVATE ${TARN_TEST_DIR}/../platform)
