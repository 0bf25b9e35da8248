tarn_add_test(test_record_index RecordIndexTest.cpp LIBS tarn_core)
