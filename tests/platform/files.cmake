tarn_add_test(test_file_player FilePlayerTest.cpp PlayerFixture.cpp ClipMaker.cpp DeviceAvi.cpp
  LIBS talvo_core PkgConfig::FFMPEG)
