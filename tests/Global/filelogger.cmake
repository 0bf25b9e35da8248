tarn_add_test(test_filelogger LogRecordTest.cpp FileLogHandlerTest.cpp LoggerTest.cpp LIBS tarn_core)
