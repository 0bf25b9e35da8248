tarn_add_test(test_devsdk DeviceSdkFixture.cpp DeviceSdkTest.cpp DeviceSdkPeerTest.cpp DeviceSdkStreamTest.cpp
  LIBS quendo tarn_devsim tarn_stream)
target_compile_definitions(test_devsdk PRIVATE TARN_DEVSIM_PATH="$<TARGET_FILE:tarn-devsim>")
add_dependencies(test_devsdk tarn-devsim)

# The SDK's LAN search against hostile answers, on a test LAN of veth pairs.
tarn_add_test(test_devsdk_search DeviceSdkSearchTest.cpp ../cloud/TestLan.cpp LIBS quendo quendo_wire)
target_include_directories(test_devsdk_search PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../cloud)
target_compile_definitions(test_devsdk_search PRIVATE TARN_LANSIM="$<TARGET_FILE:tarn-lansim>")

# The protocol's frame reader alone.
tarn_add_test(test_wire_frames WireFramesTest.cpp LIBS quendo_wire)
