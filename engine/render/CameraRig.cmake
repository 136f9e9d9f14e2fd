# Virtual cameras, the camera brain and camera impulses (included from this folder's CMakeLists.txt).
add_library(twofold_engine_camera_rig STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CameraBrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraImpulseListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraImpulseSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraRigSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualCamera.cpp
)
twofold_library_folders(twofold_engine_camera_rig engine/render)
target_link_libraries(twofold_engine_camera_rig PUBLIC twofold_engine_core twofold_engine_tween)
twofold_warnings(twofold_engine_camera_rig)
set_property(GLOBAL APPEND PROPERTY TWOFOLD_ENGINE_LIBS twofold_engine_camera_rig)
