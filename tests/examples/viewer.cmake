# tarn-viewer run as a host would run it, against tarn-devsim.
if(TARGET tarn-viewer)
  tarn_add_test(test_viewer ViewerTest.cpp LIBS Qt5::Gui)
  target_compile_definitions(test_viewer PRIVATE TARN_VIEWER_PATH="$<TARGET_FILE:tarn-viewer>"
    TARN_DEVSIM_PATH="$<TARGET_FILE:tarn-devsim>")
  add_dependencies(test_viewer tarn-viewer tarn-devsim)
endif()
