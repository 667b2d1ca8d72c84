include(GoogleTest)

# pelko_add_gtests(TARGET [PROPERTIES name value ...]): each test of TARGET runs in a process of its
# own, so no test leans on what another left behind. Under the sanitizers a process takes a fifth of
# a second to half a second of processor time just to start, more than most tests take to run:
# there the binary runs whole in one process instead (the test TARGET_in_one_process), through the
# environment its CROSSCOMPILING_EMULATOR names.
function(pelko_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 GTESTS "" "" "PROPERTIES")
  if(PELKO_SANITIZE)
    get_target_property(environment ${target} CROSSCOMPILING_EMULATOR)
    if(NOT environment)
      set(environment "")
    endif()
    add_test(NAME ${target}_in_one_process COMMAND ${environment} $<TARGET_FILE:${target}>)
    set_tests_properties(${target}_in_one_process PROPERTIES TIMEOUT 1800 COST 1000 ${GTESTS_PROPERTIES})
  elseif(GTESTS_PROPERTIES)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${GTESTS_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
