tarn_add_test(test_blowfish BlowfishTest.cpp LIBS tarn_core tarn_mbedcrypto)
tarn_add_test(test_digests Md5Test.cpp DesTest.cpp LIBS tarn_core tarn_mbedcrypto)
tarn_add_test(test_security_code SecurityCodeTest.cpp LIBS tarn_core)
