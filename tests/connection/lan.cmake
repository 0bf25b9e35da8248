tarn_add_test(test_lan_records LanRecordsTest.cpp LIBS tarn_core)

# The connection layer's search and change on a test LAN of veth pairs, with
# simulated devices in further namespaces.
tarn_add_test(test_connection_lan LanSearchTest.cpp ../cloud/TestLan.cpp LIBS tarn_core)
target_include_directories(test_connection_lan PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../cloud)
target_compile_definitions(test_connection_lan PRIVATE TARN_LANSIM="$<TARGET_FILE:tarn-lansim>")
add_dependencies(test_connection_lan tarn-lansim)

# The same against tarn-devsim --lan, whose device service moves with a change.
tarn_add_test(test_connection_lan_devsim LanSearchTest.cpp ../cloud/TestLan.cpp LIBS tarn_core)
target_include_directories(test_connection_lan_devsim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../cloud)
target_compile_definitions(test_connection_lan_devsim PRIVATE TARN_LANSIM="$<TARGET_FILE:tarn-devsim>" TARN_DEVSIM_LAN)
add_dependencies(test_connection_lan_devsim tarn-devsim)
