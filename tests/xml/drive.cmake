tarn_add_test(test_xml_drive DriveTest.cpp XmlTestSupport.cpp LIBS tarn_core)
