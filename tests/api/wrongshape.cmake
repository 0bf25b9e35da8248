# Replies of the wrong shape from a simulated device, through the exported functions.
tarn_add_test(test_api_wrong_shape ConfigFixture.cpp WrongShapeRepliesTest.cpp LIBS tarn_core tarn_devsim)
