tarn_add_test(test_cloud_signing SigningTest.cpp AesTest.cpp CodecsTest.cpp LIBS tarn_core tarn_mbedcrypto)
