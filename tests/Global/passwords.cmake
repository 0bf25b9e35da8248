tarn_add_test(test_blowfish BlowfishTest.cpp LIBS tarn_core tarn_mbedcrypto)
