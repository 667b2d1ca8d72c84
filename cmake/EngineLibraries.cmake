# pelko_engine_libraries(TARGET SOURCE_DIR LIBRARY...): a target that copies an engine's shared
# libraries from SOURCE_DIR into the current binary folder, beside the bridge that loads them
# through its rpath $ORIGIN.
function(pelko_engine_libraries target source_dir)
  set(copies "")
  foreach(library IN LISTS ARGN)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${library}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source_dir}/${library}
                               ${CMAKE_CURRENT_BINARY_DIR}/${library}
                       DEPENDS ${source_dir}/${library})
    list(APPEND copies ${CMAKE_CURRENT_BINARY_DIR}/${library})
  endforeach()
  add_custom_target(${target} DEPENDS ${copies})
endfunction()
