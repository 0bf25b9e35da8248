# Device configuration through the exported functions against a simulated device.
tarn_add_test(test_api_config ConfigFixture.cpp DeviceConfigApiTest.cpp PtzRequestTest.cpp LIBS tarn_core tarn_devsim)
