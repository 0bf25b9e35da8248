tarn_add_test(test_xml_hostview HostViewTest.cpp LIBS TarnClient)
