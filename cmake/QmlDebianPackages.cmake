# The Debian packages that provide the QML modules the pages import. The
# program's own modules (registered in C++ or served from its resources) need
# none; an import this table does not know is reported so it can be added.
#
# ampliq_qml_debian_packages(<packages var> <unknown var> <qml folder>)
function(ampliq_qml_debian_packages out_packages out_unknown qml_dir)
  set(_map
    "QtQuick|qml-module-qtquick2"
    "QtQuick.Window|qml-module-qtquick-window2"
    "QtQuick.Layouts|qml-module-qtquick-layouts"
    "QtQuick.Controls@1|qml-module-qtquick-controls"
    "QtQuick.Controls@2|qml-module-qtquick-controls2"
    "QtQuick.Controls.Styles|qml-module-qtquick-controls"
    "QtQuick.Controls.Material|qml-module-qtquick-controls2"
    "QtQuick.Templates|qml-module-qtquick-templates2"
    "QtQuick.Dialogs|qml-module-qtquick-dialogs"
    "QtQuick.Shapes|qml-module-qtquick-shapes"
    "QtQml|qml-module-qtqml"
    "QtQml.Models|qml-module-qtqml-models2"
    "QtGraphicalEffects|qml-module-qtgraphicaleffects"
    "QtCharts|qml-module-qtcharts"
    "Qt.labs.platform|qml-module-qt-labs-platform"
    "Qt.labs.settings|qml-module-qt-labs-settings")
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${qml_dir}/*.qml ${qml_dir}/*.js)
  set(_packages)
  set(_unknown)
  foreach(f IN LISTS _files)
    file(STRINGS ${f} _imports REGEX "^[ \t]*import[ \t]+[A-Za-z]")
    foreach(line IN LISTS _imports)
      if(NOT line MATCHES "^[ \t]*import[ \t]+([A-Za-z][A-Za-z0-9_.]*)([ \t]+([0-9]+))?")
        continue()
      endif()
      set(_module ${CMAKE_MATCH_1})
      set(_major ${CMAKE_MATCH_3})
      if(_module MATCHES "^(Gen|CUpgradeControl|Customize|Sim|SettingsKeys$|Ampliq[.])")
        continue()
      endif()
      set(_found)
      foreach(entry IN LISTS _map)
        string(REPLACE "|" ";" _pair "${entry}")
        list(GET _pair 0 _key)
        list(GET _pair 1 _package)
        if(_key STREQUAL _module OR _key STREQUAL "${_module}@${_major}")
          set(_found ${_package})
        endif()
      endforeach()
      if(_found)
        list(APPEND _packages ${_found})
      else()
        list(APPEND _unknown "${_module} ${_major}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _packages)
  list(SORT _packages)
  if(_unknown)
    list(REMOVE_DUPLICATES _unknown)
  endif()
  set(${out_packages} ${_packages} PARENT_SCOPE)
  set(${out_unknown} ${_unknown} PARENT_SCOPE)
endfunction()
