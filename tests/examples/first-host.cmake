# tarn-first-host, the README's host, run against tarn-devsim.
if(TARGET tarn-first-host)
  tarn_add_test(test_first_host FirstHostTest.cpp)
  target_compile_definitions(test_first_host PRIVATE TARN_FIRST_HOST_PATH="$<TARGET_FILE:tarn-first-host>"
    TARN_DEVSIM_PATH="$<TARGET_FILE:tarn-devsim>")
  add_dependencies(test_first_host tarn-first-host tarn-devsim)
endif()
