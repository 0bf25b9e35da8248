# Device configuration through the exported functions against a simulated device.
tarn_add_test(test_api_config ConfigFixture.cpp DeviceAccountsTest.cpp DeviceConfigApiTest.cpp DeviceDocumentsTest.cpp ConfigureRequestsTest.cpp PtzRequestTest.cpp LIBS tarn_core tarn_devsim)
tarn_add_test(test_api_full_disk ConfigFixture.cpp FullDiskTest.cpp LIBS tarn_core tarn_devsim)
