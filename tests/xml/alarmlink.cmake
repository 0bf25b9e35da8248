tarn_add_test(test_xml_alarmlink AlarmLinkTest.cpp XmlTestSupport.cpp LIBS tarn_core)
