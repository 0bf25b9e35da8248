# tarn-viewer run as a host would run it, against simulated devices.
if(TARGET tarn-viewer)
  tarn_add_test(test_viewer ViewerTest.cpp LIBS tarn_devsim Qt5::Gui)
  target_compile_definitions(test_viewer PRIVATE TARN_VIEWER_PATH="$<TARGET_FILE:tarn-viewer>")
  add_dependencies(test_viewer tarn-viewer)
endif()
