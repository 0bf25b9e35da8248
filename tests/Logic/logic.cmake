tarn_add_test(test_logic ProcessBaseTest.cpp LogicMdlTest.cpp LIBS tarn_core)
