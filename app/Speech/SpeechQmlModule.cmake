# The model windows' surfaces, drawn with the look.
pelkovox_qml_module(Speech IMPORTS Pelkovox.Look)
target_link_libraries(pelkovox_speech_qml PUBLIC pelkovox_look_qml)
