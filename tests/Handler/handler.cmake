tarn_add_test(test_alarm_link AlarmLinkTest.cpp LIBS tarn_core)
