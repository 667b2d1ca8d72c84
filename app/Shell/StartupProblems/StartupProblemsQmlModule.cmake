# The start-up problems window's QML module "Pelkovox.StartupProblems", loaded by the HUD's engine
# (HudQml::Engine) from the same resource root. Every QML file of this folder is found by name.
file(GLOB PELKOVOX_STARTUP_PROBLEMS_QML CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} Shell/StartupProblems/*.qml)
foreach(file IN LISTS PELKOVOX_STARTUP_PROBLEMS_QML)
  string(REGEX REPLACE "^Shell/StartupProblems/" "" alias ${file})
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
endforeach()
add_library(pelkovox_startup_problems_qml STATIC)
qt_add_qml_module(pelkovox_startup_problems_qml
  URI Pelkovox.StartupProblems
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Pelkovox/StartupProblems
  NO_PLUGIN
  QML_FILES ${PELKOVOX_STARTUP_PROBLEMS_QML})
target_link_libraries(pelkovox_startup_problems_qml PUBLIC Qt6::Qml Qt6::Quick)
target_link_libraries(pelkovox_classes PUBLIC pelkovox_startup_problems_qml)
