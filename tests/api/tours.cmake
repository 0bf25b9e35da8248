tarn_add_test(test_api_tours ToursApiTest.cpp LIBS tarn_core)
