tarn_add_test(test_errorlog ErrorLogTest.cpp LIBS tarn_core)
