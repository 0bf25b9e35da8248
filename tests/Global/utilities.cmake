tarn_add_test(test_utilities WorkerThreadTest.cpp PingTest.cpp LIBS tarn_core)
