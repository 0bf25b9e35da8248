tarn_add_test(test_stream_player StreamPlayerTest.cpp PlayerFixture.cpp ClipMaker.cpp
  LIBS Talvo tarn_stream PkgConfig::FFMPEG)
