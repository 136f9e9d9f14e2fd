# Tests of the camera rig (included from this folder's CMakeLists.txt).
twofold_add_tests(test_engine_camera_rig
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraRigTest.cpp
  LIBS twofold_engine_camera_rig)
