tarn_add_test(test_runtime GlobalAppDataTest.cpp PlayWndTest.cpp LIBS tarn_core)
tarn_add_test(test_pump AppThreadTest.cpp LIBS tarn_core)
