# Runs the real program's endurance harness as CI would on a machine without a display, with a
# data, cache and temporary folder of its own, and reads the report back.
# Arguments: -DPROGRAM=<the pelkovox executable> -DWORK=<a folder this test may empty>
# -DLEAKS=<the leak checker's suppressions of Qt's own memory> -DMODE=soak|surfaces|summarize.
# "soak": 20 show/hide cycles must end with exit code 0 and a verdict that the style held.
# "surfaces": the parade keeps the program running, so it is ended after its measurement; every
# surface measured must have drawn a picture into its bitmap.
# "summarize": the live summary run keeps the program running too; with no local model installed
# it must say that there is no summary and why.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/tmp)
set(report ${WORK}/report.txt)
if(MODE STREQUAL "soak")
  set(switches --soak 20)
  set(limit 150)
elseif(MODE STREQUAL "summarize")
  set(switches --live 0 --summarize --from en)
  set(limit 10)
else()
  set(switches --surfaces --shot ${WORK}/shot)
  set(limit 40)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          --unset=QT_QUICK_BACKEND --unset=XDG_RUNTIME_DIR XDG_DATA_HOME=${WORK}/data XDG_CACHE_HOME=${WORK}/cache TMPDIR=${WORK}/tmp
          LSAN_OPTIONS=suppressions=${LEAKS}
          ${PROGRAM} ${switches} --out ${report}
  RESULT_VARIABLE code
  ERROR_VARIABLE errors
  TIMEOUT ${limit})
if(NOT EXISTS ${report})
  message(FATAL_ERROR "no report; the program ended with ${code}: ${errors}")
endif()
file(READ ${report} text)
message("${text}")

# Every expected text is in the report and the forbidden one is not.
function(check_report forbidden why)
  foreach(expected IN LISTS ARGN)
    string(FIND "${text}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "the report lacks \"${expected}\"; the program ended with ${code}: ${errors}")
    endif()
  endforeach()
  string(FIND "${text}" "${forbidden}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${why}")
  endif()
endfunction()

if(MODE STREQUAL "soak")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the program ended with ${code}, not 0: ${errors}")
  endif()
  check_report("стиль терялся не только на первом показе" "the overlay lost its style on more than the first show"
               "=== Плашка: 20 показов и скрытий ===" "  память до / после" "  значок ставился заново раз")
  return()
endif()

if(MODE STREQUAL "summarize")
  check_report("  • " "facts without a model"
               "=== Пересказ встречи ===" "  пара языков                        en→ru" "  пересказа нет                      ")
  return()
endif()

string(FIND "${text}" "=== Через 4 с после показа ===" measured)
if(measured EQUAL -1)
  message(FATAL_ERROR "the parade never measured; the program ended with ${code}: ${errors}")
endif()
string(SUBSTRING "${text}" ${measured} -1 rows)
# A row's own ";" would split it as a list.
string(REPLACE ";" "," rows "${rows}")
string(REPLACE "\n" ";" rows "${rows}")
set(count 0)
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^ +([A-Za-z]+) +[A-Za-z]+ +кадров")
    continue()
  endif()
  set(surface ${CMAKE_MATCH_1})
  math(EXPR count "${count} + 1")
  string(FIND "${row}" "есть картинка" picture)
  if(picture EQUAL -1)
    message(FATAL_ERROR "${surface} drew no picture: ${row}")
  endif()
  if(NOT EXISTS ${WORK}/shot.${surface}.bmp)
    message(FATAL_ERROR "no bitmap of ${surface}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no surface was measured")
endif()
