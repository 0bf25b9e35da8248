tarn_add_test(test_appconfig AppConfigTest.cpp LIBS tarn_core)
