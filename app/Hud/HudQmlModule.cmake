# The HUD's QML module "Pelkovox.Hud": every QML file of this folder and every icon of its "icons"
# folder, found by name so that new ones need no edit here. A small library of its own, linked
# into the program's classes, which register the module's C++ controls themselves (HudQml.cpp).
find_package(Qt6 REQUIRED COMPONENTS Qml)
file(GLOB PELKOVOX_HUD_QML CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} Hud/*.qml)
file(GLOB PELKOVOX_HUD_ICONS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} Hud/icons/*.svg)
foreach(file IN LISTS PELKOVOX_HUD_QML PELKOVOX_HUD_ICONS)
  string(REGEX REPLACE "^Hud/" "" alias ${file})
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
endforeach()
add_library(pelkovox_hud_qml STATIC)
qt_add_qml_module(pelkovox_hud_qml
  URI Pelkovox.Hud
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Pelkovox/Hud
  NO_PLUGIN
  QML_FILES ${PELKOVOX_HUD_QML}
  RESOURCES ${PELKOVOX_HUD_ICONS})
target_link_libraries(pelkovox_hud_qml PUBLIC Qt6::Qml Qt6::Quick)
target_link_libraries(pelkovox_classes PUBLIC pelkovox_hud_qml)
# The module's resource objects name this target in a generator expression that the folders
# linking the classes (tests, benchmarks) evaluate in their own scope.
set_target_properties(Qt6::Platform PROPERTIES IMPORTED_GLOBAL TRUE)
