tarn_add_test(test_layout_stores TourStoreTest.cpp ViewStoreTest.cpp AlarmStoreTest.cpp LIBS tarn_core)
