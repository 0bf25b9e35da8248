tarn_add_test(test_user_store UserStoreTest.cpp LIBS tarn_core)
