tarn_add_test(test_alarm_link AlarmLinkTest.cpp LIBS tarn_core)
tarn_add_test(test_tour TourTest.cpp LIBS tarn_core)
tarn_add_test(test_configure_handle ConfigureHandleTest.cpp LIBS tarn_core)
