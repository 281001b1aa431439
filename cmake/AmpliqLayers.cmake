# Every top folder of the program is a static library of its own, and a
# library sees only the folders it links. Sources write their includes from
# the source root ("device/HidLink.h"), so each library's include directory
# is a folder of its own in the build tree that holds one link: <folder> ->
# the source folder. A library that links device/ finds "device/..."; one that
# does not (platform/, core/) fails to compile an include of it. That is how
# the direction of the layers is kept: core, then platform, then the tools
# (device, firmware, update, recording, ui_support), then app at the top.
#
#   ampliq_add_layer(<folder> SOURCES <files...> [LINKS <targets...>])
#
# creates the target ampliq_lib_<folder>.
function(ampliq_add_layer folder)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS" ${ARGN})
  set(target ampliq_lib_${folder})
  add_library(${target} STATIC ${L_SOURCES})
  ampliq_layer_include_root(${target} ${folder})
  # CMake 3.25's moc step under Ninja reruns only when a header it already
  # knew changes, so a header that a folder's glob picks up (after a rebase)
  # would get no moc output and the link would miss its meta-object. When
  # the list of sources differs from the last configure, the step's stamp is
  # removed and the step runs again.
  set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" _list "${L_SOURCES}")
  set(_previous)
  if(EXISTS ${_list_file})
    file(READ ${_list_file} _previous)
  endif()
  if(NOT _previous STREQUAL _list)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${_list_file} "${_list}")
  endif()
  if(L_LINKS)
    target_link_libraries(${target} PUBLIC ${L_LINKS})
  endif()
endfunction()

# Gives <target> the include root that shows only <folder> (used by the
# layers and by the simulated instrument).
function(ampliq_layer_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
