tarn_add_test(test_xml_savefaults SaveFaultTest.cpp XmlTestSupport.cpp LIBS tarn_core)
