tarn_add_test(test_cloud_http HttpConnectTest.cpp DownloadTest.cpp CloudSim.cpp LIBS tarn_core)
target_compile_definitions(test_cloud_http PRIVATE TARN_CLOUDSIM_PATH="$<TARGET_FILE:tarn-cloudsim>")
add_dependencies(test_cloud_http tarn-cloudsim)
