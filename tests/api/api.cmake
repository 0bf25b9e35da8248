# The host's view: only the public header and the shared library.
tarn_add_test(test_api_host HostTest.cpp LIBS TarnClient)
tarn_add_test(test_api_init InitTest.cpp CloudRefusalTest.cpp LIBS tarn_core)

# Stores through the exported functions, found again by a second host
# process that links only the shared library.
add_executable(tarn_host_data_probe ${TARN_TEST_DIR}/HostDataProbe.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
target_link_libraries(tarn_host_data_probe PRIVATE TarnClient Qt5::Core tarn_warnings)
tarn_add_test(test_api_hostdata HostDataTest.cpp LIBS TarnClient)
add_dependencies(test_api_hostdata tarn_host_data_probe)

# A change of user asked for inside the host's callback.
tarn_add_test(test_api_user_change UserChangeInCallbackTest.cpp LIBS TarnClient)

# A store error while the store is built, answered by the host.
tarn_add_test(test_api_store_error_at_start StoreErrorAtStartTest.cpp LIBS tarn_core)

# Damaged databases, device list exports and imports that cannot reach the
# list, and record folders set before the first login.
tarn_add_test(test_api_damaged_store DamagedStoreTest.cpp LIBS TarnClient)

# Every exported function before the start and after the stop, as a host
# that knows only the public header and the shared library.
tarn_add_test(test_api_not_started NotStartedTest.cpp LIBS TarnClient)
target_compile_definitions(test_api_not_started PRIVATE
  TARN_EXPORTED_SYMBOLS="${PROJECT_SOURCE_DIR}/src/api/exported-symbols.txt")
# The cipher helpers are exported without a public header of their own.
target_include_directories(test_api_not_started PRIVATE ${PROJECT_SOURCE_DIR}/src)

# The data store through the exported functions: changes of user, refused
# removals, the default group, the device walk and alarm-setting defaults.
tarn_add_test(test_api_data_store DataStoreApiTest.cpp LIBS TarnClient)

# Host threads that call while another starts and stops the library.
tarn_add_test(test_api_stop_race StopRaceTest.cpp LIBS TarnClient)
