tarn_add_test(test_praxen PraxenTest.cpp LIBS praxen)
