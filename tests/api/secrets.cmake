# Planted passwords, looked for in every file, debug line and device output
# of a run through the exported functions.
tarn_add_test(test_api_secrets PasswordLeakTest.cpp LIBS tarn_core tarn_devsim)
