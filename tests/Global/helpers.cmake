tarn_add_test(test_global_helpers TimeHelpersTest.cpp PathHelpersTest.cpp SmallHelpersTest.cpp RecordFoldersTest.cpp
  LIBS tarn_core)
