tarn_add_test(test_devsdk DeviceSdkFixture.cpp DeviceSdkTest.cpp DeviceSdkPeerTest.cpp DeviceSdkStreamTest.cpp
  LIBS quendo tarn_devsim tarn_stream)
target_compile_definitions(test_devsdk PRIVATE TARN_DEVSIM_PATH="$<TARGET_FILE:tarn-devsim>")
add_dependencies(test_devsdk tarn-devsim)
