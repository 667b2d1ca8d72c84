# The program's own QML modules. pelkovox_qml_module(<name> <folder> [qt_add_qml_module arguments])
# makes "Pelkovox.<name>" of every QML file of <folder> and the SVG icons of <folder>/icons, found
# by name so that new ones need no edit here, as a small library linked into the program's
# classes. The classes load them through the one engine of the UI thread.
find_package(Qt6 REQUIRED COMPONENTS Qml)
# The sanitizer build checks our own code: there the QML is loaded from its text, not compiled
# ahead of time into C++ that the sanitizers would only build and run again.
set(PELKOVOX_QML_CACHE "")
if(PELKO_SANITIZE)
  set(PELKOVOX_QML_CACHE NO_CACHEGEN)
endif()
function(pelkovox_qml_module name folder)
  string(TOLOWER ${name} target)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.qml)
  file(GLOB icons CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/icons/*.svg)
  foreach(file IN LISTS files icons)
    string(REGEX REPLACE "^${folder}/" "" alias ${file})
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()
  set(resources "")
  if(icons)
    set(resources RESOURCES ${icons})
  endif()
  add_library(pelkovox_${target}_qml STATIC)
  qt_add_qml_module(pelkovox_${target}_qml
    URI Pelkovox.${name}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Pelkovox/${name}
    NO_PLUGIN
    ${PELKOVOX_QML_CACHE}
    QML_FILES ${files}
    ${resources}
    ${ARGN})
  target_link_libraries(pelkovox_${target}_qml PUBLIC Qt6::Qml Qt6::Quick)
  # Qt's tools write this library's C++; its warnings are theirs to fix.
  target_compile_options(pelkovox_${target}_qml PRIVATE -Wno-error)
  # Its QML compiled to C++ is many small files that parse the same engine headers: batches parse
  # them once.
  pelko_unity_build(pelkovox_${target}_qml 16)
  target_link_libraries(pelkovox_classes PUBLIC pelkovox_${target}_qml)
endfunction()

# The look: the singleton "Look" with the program's resource keys, and the control styles.
set_source_files_properties(Look/Look.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
pelkovox_qml_module(Look Look)

# The HUD, with its icons.
pelkovox_qml_module(Hud Hud)

# The model windows' surfaces, drawn with the look.
pelkovox_qml_module(Speech Speech IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_speech_qml PUBLIC pelkovox_look_qml)

# The start-up problems window.
pelkovox_qml_module(StartupProblems Shell/StartupProblems)

# The tray's own menu, drawn with the look.
pelkovox_qml_module(TrayMenu Shell/TrayMenu IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_traymenu_qml PUBLIC pelkovox_look_qml)

# The translation windows: the hover panel, the pinned translation and the word look-up, with
# their icons.
pelkovox_qml_module(TranslationWindows Translation/Windows IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_translationwindows_qml PUBLIC pelkovox_look_qml)

# The subtitle windows: the subtitles panel and its compact pill, with their icons.
pelkovox_qml_module(SubtitleWindows Subtitles/Windows IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_subtitlewindows_qml PUBLIC pelkovox_look_qml)

# The settings window, drawn with the look, with the sidebar's icons.
pelkovox_qml_module(Settings Settings IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_settings_qml PUBLIC pelkovox_look_qml)

# The account and self-update windows, drawn with the look.
pelkovox_qml_module(Web Web/Windows IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_web_qml PUBLIC pelkovox_look_qml)

# The meeting windows: the offer, the end countdown, the speakers and the summary windows.
pelkovox_qml_module(MeetingWindows MeetingWindows IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_meetingwindows_qml PUBLIC pelkovox_look_qml)

# The first-run wizard's frame and page kit, drawn with the look.
set_source_files_properties(Onboarding/Kit.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
pelkovox_qml_module(Onboarding Onboarding IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_onboarding_qml PUBLIC pelkovox_look_qml)

# The modules' resource objects name this target in a generator expression that the folders
# linking the classes (tests, benchmarks) evaluate in their own scope.
set_target_properties(Qt6::Platform PROPERTIES IMPORTED_GLOBAL TRUE)

# What the demonstrations and what's new both show: the live draft's chips row.
pelkovox_qml_module(DemoParts DemoParts)

# The what's-new window, its slides and live demonstrations, drawn with the look.
pelkovox_qml_module(WhatsNew WhatsNew IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_whatsnew_qml PUBLIC pelkovox_look_qml)

# The demonstrations window, its lesson kit and its lessons, drawn with the look.
set_source_files_properties(Demonstrations/LessonKit.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
pelkovox_qml_module(Demonstrations Demonstrations IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_demonstrations_qml PUBLIC pelkovox_look_qml)

# The reports board and the report forms, drawn with the look.
pelkovox_qml_module(Reports Reports IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_reports_qml PUBLIC pelkovox_look_qml)

# The history window, drawn with the look.
pelkovox_qml_module(History History IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_history_qml PUBLIC pelkovox_look_qml)
