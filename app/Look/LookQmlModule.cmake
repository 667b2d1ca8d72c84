# The program's own QML modules. pelkovox_qml_module(<folder> [qt_add_qml_module arguments]) makes
# "Pelkovox.<folder>" of every QML file of that folder, found by name so that new ones need no edit
# here, as a small library linked into the program's classes.
find_package(Qt6 REQUIRED COMPONENTS Qml)
function(pelkovox_qml_module folder)
  string(TOLOWER ${folder} name)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.qml)
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^${folder}/" "" alias ${file})
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()
  add_library(pelkovox_${name}_qml STATIC)
  qt_add_qml_module(pelkovox_${name}_qml
    URI Pelkovox.${folder}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Pelkovox/${folder}
    NO_PLUGIN
    QML_FILES ${files}
    ${ARGN})
  target_link_libraries(pelkovox_${name}_qml PUBLIC Qt6::Qml Qt6::Quick)
  target_link_libraries(pelkovox_classes PUBLIC pelkovox_${name}_qml)
endfunction()

# The look: the singleton "Look" with the program's resource keys, and the control styles.
set_source_files_properties(Look/Look.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
pelkovox_qml_module(Look)
