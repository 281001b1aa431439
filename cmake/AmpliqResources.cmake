# Builds the resource collections of the program from the folders as they are,
# so adding a page, an icon or a catalogue never means editing a shared list.
#
#   qmldir.qrc     the module files (qmldir) of the QML folders: "Customize",
#                  "GenControl.ScreenTools" and the pages' Theme singleton
#   qml.qrc        every other file under qml/, served as qrc:/qml/...
#   resources.qrc  /res, /basic, /fonts and the compiled /localization catalogues

set(_src ${CMAKE_CURRENT_SOURCE_DIR})
set(_gen ${CMAKE_CURRENT_BINARY_DIR}/generated_rc)
file(MAKE_DIRECTORY ${_gen})

function(_ampliq_write_qrc out prefix_dir files)
  set(body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH alias ${prefix_dir} ${f})
    string(APPEND body "  <file alias=\"${alias}\">${f}</file>\n")
  endforeach()
  string(APPEND body "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${out} CONTENT "${body}")
endfunction()

file(GLOB_RECURSE _qml_all CONFIGURE_DEPENDS LIST_DIRECTORIES false ${_src}/qml/*)
set(_qmldir_files)
set(_qml_files)
foreach(f IN LISTS _qml_all)
  get_filename_component(name ${f} NAME)
  if(name STREQUAL "qmldir")
    list(APPEND _qmldir_files ${f})
  else()
    list(APPEND _qml_files ${f})
  endif()
endforeach()
_ampliq_write_qrc(${_gen}/qmldir.qrc ${_src} "${_qmldir_files}")
_ampliq_write_qrc(${_gen}/qml.qrc ${_src} "${_qml_files}")

# Translation catalogues: every area keeps its own Linguist source
# (resources/localization/<area>_cn.ts, <area>_en.ts); lrelease merges them
# into the two catalogues the application loads.
file(GLOB _ts_cn CONFIGURE_DEPENDS ${_src}/resources/localization/*_cn.ts)
file(GLOB _ts_en CONFIGURE_DEPENDS ${_src}/resources/localization/*_en.ts)
set(_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/localization)
file(MAKE_DIRECTORY ${_qm_dir})
get_target_property(_lrelease Qt5::lrelease IMPORTED_LOCATION)
foreach(lang cn en)
  add_custom_command(
    OUTPUT ${_qm_dir}/gen_${lang}.qm
    COMMAND ${_lrelease} -silent ${_ts_${lang}} -qm ${_qm_dir}/gen_${lang}.qm
    DEPENDS ${_ts_${lang}}
    COMMENT "Compiling the ${lang} catalogue")
endforeach()

file(GLOB_RECURSE _res_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
  ${_src}/resources/res/* ${_src}/resources/basic/* ${_src}/resources/fonts/*)
list(FILTER _res_files EXCLUDE REGEX "\\.(txt|md)$")
set(body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
foreach(f IN LISTS _res_files)
  file(RELATIVE_PATH alias ${_src}/resources ${f})
  string(APPEND body "  <file alias=\"${alias}\">${f}</file>\n")
endforeach()
foreach(lang cn en)
  string(APPEND body "  <file alias=\"localization/gen_${lang}.qm\">${_qm_dir}/gen_${lang}.qm</file>\n")
endforeach()
string(APPEND body "</qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${_gen}/resources.qrc CONTENT "${body}")

qt5_add_resources(_ampliq_rcc
  ${_gen}/qmldir.qrc ${_gen}/qml.qrc ${_gen}/resources.qrc
  OPTIONS -no-compress)
set_source_files_properties(${_ampliq_rcc} PROPERTIES OBJECT_DEPENDS
  "${_qm_dir}/gen_cn.qm;${_qm_dir}/gen_en.qm;${_qml_files};${_res_files}")
# The generated sources are known only in this folder, so they are compiled
# here and their objects go into the composition's library.
add_library(ampliq_resources OBJECT ${_ampliq_rcc})
target_link_libraries(ampliq_resources PRIVATE Qt5::Core)
target_link_libraries(ampliq_lib_app PRIVATE ampliq_resources)
# The logger's report needs the catalogues and the font: linked as objects,
# they register themselves when the program starts.
foreach(_logger ampliq-logger ampliq-logger-demo)
  if(TARGET ${_logger})
    target_link_libraries(${_logger} PRIVATE ampliq_resources)
  endif()
endforeach()
