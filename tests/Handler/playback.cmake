tarn_add_test(test_conversion ConversionTest.cpp ../Logic/PlaybackHostFixture.cpp LIBS tarn_core tarn_devsim tarn_stream)
