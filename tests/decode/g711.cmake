tarn_add_test(test_g711 G711Test.cpp ../platform/ClipMaker.cpp LIBS tarn_core tarn_stream PkgConfig::FFMPEG)
target_include_directories(test_g711 PRIVATE ${TARN_TEST_DIR}/../platform)
