tarn_add_test(test_application SettingsReaderTest.cpp SingleInstanceTest.cpp LIBS tarn_core)

# A host built on the exported application class, as a test starts it.
add_executable(tarn_instance_probe ${TARN_TEST_DIR}/InstanceProbe.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
target_include_directories(tarn_instance_probe PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tarn_instance_probe PRIVATE TarnClient Qt5::Widgets tarn_warnings)
add_dependencies(test_application tarn_instance_probe)
