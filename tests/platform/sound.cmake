tarn_add_test(test_player_sound SoundTest.cpp PlayerFixture.cpp ClipMaker.cpp LIBS talvo_core PkgConfig::FFMPEG)
