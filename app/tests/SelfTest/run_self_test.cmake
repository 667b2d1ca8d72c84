# Runs the real program's "--self-test <TEST>" as a user would on a machine without a display:
# no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or XDG_RUNTIME_DIR, and a data, cache and temporary
# folder of its own (the runtime folder's fallback lies in the temporary one). It reads the report
# back: the exit code must be 0, the verdict block must hold every check, passed, and the standard
# error must carry no warnings of the platform's choice.
# Arguments: -DPROGRAM=<the pelkovox executable> -DWORK=<a folder this test may empty>
# -DLEAKS=<the leak checker's suppressions of Qt's own memory, for the sanitizer build>
# -DTEST=<the self-test's name> -DCHECKS=<its checks, separated by "|">.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/tmp)
set(report ${WORK}/report.txt)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          --unset=QT_QUICK_BACKEND --unset=XDG_RUNTIME_DIR XDG_DATA_HOME=${WORK}/data XDG_CACHE_HOME=${WORK}/cache TMPDIR=${WORK}/tmp
          LSAN_OPTIONS=suppressions=${LEAKS}
          ${PROGRAM} --self-test ${TEST} --out ${report}
  RESULT_VARIABLE code
  ERROR_VARIABLE errors
  TIMEOUT 150)
if(NOT EXISTS ${report})
  message(FATAL_ERROR "no report; the program ended with ${code}: ${errors}")
endif()
file(READ ${report} text)
message("${text}")
string(SUBSTRING "${text}" 0 3 head)
if(NOT head STREQUAL "===")
  message(FATAL_ERROR "the report does not begin with its title (a byte-order mark?)")
endif()
string(REPLACE "|" ";" checks "${CHECKS}")
foreach(check IN LISTS checks)
  string(FIND "${text}" "\n  показано  ${check}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the check \"${check}\" did not pass")
  endif()
endforeach()
foreach(noise "QStandardPaths" "qt.qpa" "platform plugin")
  string(FIND "${errors}" "${noise}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the standard error carries \"${noise}\": ${errors}")
  endif()
endforeach()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the program ended with ${code}, not 0: ${errors}")
endif()
