tarn_add_test(test_cloud_signing SigningTest.cpp LIBS tarn_core)
