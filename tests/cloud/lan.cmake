tarn_add_test(test_lan_protocol LanProtocolTest.cpp LIBS tarn_core tarn_lan_responder)

# The search and the change on a test LAN of veth pairs, with the simulated
# devices of tarn-lansim in further namespaces.
tarn_add_test(test_lan_network LanNetworkTest.cpp TestLan.cpp LIBS tarn_core tarn_lan_responder)
target_compile_definitions(test_lan_network PRIVATE TARN_LANSIM="$<TARGET_FILE:tarn-lansim>")
add_dependencies(test_lan_network tarn-lansim)
