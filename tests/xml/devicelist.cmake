tarn_add_test(test_xml_devicelist DeviceListTest.cpp XmlTestSupport.cpp LIBS tarn_core)
