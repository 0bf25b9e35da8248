tarn_add_test(test_connection_helpers SdkTimeTest.cpp DaylightSavingTest.cpp SdkFileHelpersTest.cpp
              ErrorParserTest.cpp TalkPacketTest.cpp SensorSplitTest.cpp LIBS tarn_core)
