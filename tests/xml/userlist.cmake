tarn_add_test(test_xml_userlist UserListTest.cpp XmlTestSupport.cpp LIBS tarn_core)
