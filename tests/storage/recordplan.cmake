tarn_add_test(test_record_plan_store RecordPlanStoreTest.cpp RecordPlanWorkerTest.cpp LIBS tarn_core)

# A management client and a recording client as two processes of a host that
# knows the library only by its shared library and installed headers.
# The sanitizer settings of the test programs hold for it too.
add_executable(record_plan_client ${TARN_TEST_DIR}/RecordPlanClient.cpp
  ${TARN_TEST_DIR}/../support/SanitizerDefaults.cpp)
target_link_libraries(record_plan_client PRIVATE TarnClient tarn_warnings)
tarn_add_test(test_record_plan_clients RecordPlanClientsTest.cpp LIBS TarnClient)
add_dependencies(test_record_plan_clients record_plan_client)
target_compile_definitions(test_record_plan_clients PRIVATE RECORD_PLAN_CLIENT="$<TARGET_FILE:record_plan_client>")
