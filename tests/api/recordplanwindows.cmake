# The record plan's window actions through the live view of the running library.
tarn_add_test(test_api_record_plan_windows RecordPlanWindowsTest.cpp ../decode/PictureReceiver.cpp
  LIBS tarn_core tarn_devsim tarn_stream)
target_include_directories(test_api_record_plan_windows PRIVATE ${TARN_TEST_DIR}/../platform)
