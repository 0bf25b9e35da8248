tarn_add_test(test_cloud_device_client CloudClientApiTest.cpp ../cloud/CloudSim.cpp LIBS VeskCloudClientAPI Qt5::Network)
target_compile_definitions(test_cloud_device_client PRIVATE TARN_CLOUDSIM_PATH="$<TARGET_FILE:tarn-cloudsim>")
add_dependencies(test_cloud_device_client tarn-cloudsim)
