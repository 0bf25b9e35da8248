# A child process that writes to every store until it is killed.
add_executable(storage_crash_writer ${TARN_TEST_DIR}/CrashWriter.cpp)
target_link_libraries(storage_crash_writer PRIVATE tarn_core tarn_warnings)

tarn_add_test(test_store_files StoreSchemaTest.cpp StoreCrashTest.cpp LIBS tarn_core)
add_dependencies(test_store_files storage_crash_writer)
target_compile_definitions(test_store_files PRIVATE STORAGE_CRASH_WRITER="$<TARGET_FILE:storage_crash_writer>")
