# The host's view: only the public header and the shared library.
tarn_add_test(test_api_host HostTest.cpp LIBS TarnClient)
tarn_add_test(test_api_init InitTest.cpp LIBS tarn_core)
