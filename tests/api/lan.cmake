# The LAN functions as a host calls them, on a test LAN of veth pairs with
# simulated devices (tarn-devsim --lan, tarn-lansim) in further namespaces.
tarn_add_test(test_api_lan LanApiTest.cpp ../cloud/TestLan.cpp LIBS tarn_core)
target_include_directories(test_api_lan PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../cloud)
target_compile_definitions(test_api_lan PRIVATE
  TARN_LANSIM="$<TARGET_FILE:tarn-lansim>" TARN_DEVSIM="$<TARGET_FILE:tarn-devsim>")
add_dependencies(test_api_lan tarn-lansim tarn-devsim)
