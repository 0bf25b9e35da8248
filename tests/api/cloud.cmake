# The cloud through the exported functions, against tarn-cloudsim.
tarn_add_test(test_api_cloud CloudApiTest.cpp ../cloud/CloudSim.cpp
  LIBS TarnClient VeskCloudClientAPI Qt5::Network)
target_compile_definitions(test_api_cloud PRIVATE TARN_CLOUDSIM_PATH="$<TARGET_FILE:tarn-cloudsim>")
add_dependencies(test_api_cloud tarn-cloudsim)
