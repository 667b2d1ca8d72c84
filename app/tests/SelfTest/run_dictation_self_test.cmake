# Runs the real program's "--self-test dictation" with folders of its own and reads its report back:
# the exit code must be 0 and the verdict block must hold the four checks, all passed.
# Arguments: -DPROGRAM=<the pelkovox executable> -DWORK=<a folder this test may empty>
# -DLEAKS=<the leak checker's suppressions of Qt's own memory, for the sanitizer build>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/runtime)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(report ${WORK}/report.txt)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data XDG_RUNTIME_DIR=${WORK}/runtime
          QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LSAN_OPTIONS=suppressions=${LEAKS}
          ${PROGRAM} --self-test dictation --out ${report}
  RESULT_VARIABLE code
  TIMEOUT 150)
if(NOT EXISTS ${report})
  message(FATAL_ERROR "no report; the program ended with ${code}")
endif()
file(READ ${report} text)
message("${text}")
string(SUBSTRING "${text}" 0 3 head)
if(NOT head STREQUAL "===")
  message(FATAL_ERROR "the report does not begin with its title (a byte-order mark?)")
endif()
foreach(check "нажатие дошло до надиктовки" "сочетание субтитров зарегистрировано" "надиктовка началась"
              "нажатие не заморозило приложение")
  string(FIND "${text}" "\n  показано  ${check}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the check \"${check}\" did not pass")
  endif()
endforeach()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the program ended with ${code}, not 0")
endif()
