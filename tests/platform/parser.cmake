tarn_add_test(test_orbel_parser OrbelParserTest.cpp LIBS quendo tarn_stream)
