include(GoogleTest)

# pelko_add_gtests(TARGET [PARTS N] [PROPERTIES name value ...]): each test of TARGET runs in a
# process of its own, so no test leans on what another left behind. Under the sanitizers a process
# takes a fifth of a second to half a second of processor time just to start, more than most tests
# take to run: there the binary runs whole in one process instead (the test TARGET_in_one_process),
# through the environment its CROSSCOMPILING_EMULATOR names; with PARTS, a long binary's tests are
# dealt into N such processes (pelko_add_whole_run).
function(pelko_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 GTESTS "" "PARTS" "PROPERTIES")
  if(PELKO_SANITIZE)
    get_target_property(environment ${target} CROSSCOMPILING_EMULATOR)
    if(NOT environment)
      set(environment "")
    endif()
    pelko_add_whole_run(${target}_in_one_process PARTS "${GTESTS_PARTS}"
                        COMMAND ${environment} $<TARGET_FILE:${target}> PROPERTIES ${GTESTS_PROPERTIES})
  elseif(GTESTS_PROPERTIES)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${GTESTS_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# pelko_add_whole_run(NAME [PARTS N] COMMAND ... [PROPERTIES name value ...]): a test binary's run
# of many tests in one process, as the test NAME. Under the sanitizers, with PARTS above 1, its
# tests are dealt into N processes instead (the tests NAME_part_0 …), each still running its share
# in one process, so that the longest binaries spread over the cores rather than one core finishing
# the run alone. Every such run is started early, before the short tests.
function(pelko_add_whole_run name)
  cmake_parse_arguments(PARSE_ARGV 1 WHOLE "" "PARTS" "COMMAND;PROPERTIES")
  if(PELKO_SANITIZE AND WHOLE_PARTS GREATER 1)
    math(EXPR last "${WHOLE_PARTS} - 1")
    foreach(index RANGE ${last})
      add_test(NAME ${name}_part_${index}
               COMMAND /usr/bin/env GTEST_TOTAL_SHARDS=${WHOLE_PARTS} GTEST_SHARD_INDEX=${index} ${WHOLE_COMMAND})
      set_tests_properties(${name}_part_${index} PROPERTIES TIMEOUT 1800 COST 1000 ${WHOLE_PROPERTIES})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${WHOLE_COMMAND})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800 COST 1000 ${WHOLE_PROPERTIES})
  endif()
endfunction()
