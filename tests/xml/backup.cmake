tarn_add_test(test_xml_backup BackupTest.cpp XmlTestSupport.cpp LIBS tarn_core)
