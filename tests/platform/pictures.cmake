tarn_add_test(test_player_pictures PicturesTest.cpp PlayerFixture.cpp ClipMaker.cpp LIBS Talvo tarn_stream PkgConfig::FFMPEG)
tarn_add_test(test_player_full_disk PlayerFullDiskTest.cpp PlayerFixture.cpp ClipMaker.cpp
  LIBS Talvo tarn_stream PkgConfig::FFMPEG)
