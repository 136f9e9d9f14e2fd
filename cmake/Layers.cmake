# Include folders that follow the links. A library's include root (in the build tree) holds one
# symbolic link per source folder it owns, <root>/engine/core -> <source>/engine/core, and that
# root is the only include folder it exports. A target therefore sees the headers of its own
# folders and of the libraries it links, and nothing else: an include across a layer that the
# target does not link fails to compile. Includes keep their full path ("engine/core/World.h").
#   twofold_library_folders(twofold_engine_core engine/core)
function(twofold_library_folders target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
