# Run after a test program is linked (cmake -P): lists the program's tests
# and writes the CTest file that registers one CTest test per test suite,
# which runs that suite's tests in one process (--gtest_filter=Suite.*).
#
# A process of a sanitized test program takes a fifth of a second or more
# to start (the loader patches the libraries' sanitizer data), which one
# process per test paid 2,361 times; a suite's tests share their fixture and
# topic, and a test that leaves state behind for the next is what the
# whole-program runs (tools/run-tests-whole.sh) look for anyway.
#
# Input (-D): TEST_EXECUTABLE, TEST_TARGET (prefix of every CTest name),
# WORKING_DIRECTORY, TEST_ENVIRONMENT (the tests' environment, entries
# separated by "|"), OUTPUT (the file to write). A program that cannot list
# its tests gets one CTest test that fails and says so.
#
# Workload: a few hundred suites of up to a few hundred tests per program.

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
  TIMEOUT 120)

string(REPLACE "|" ";" environment "${TEST_ENVIRONMENT}")
set(content "# Written by QzTestSuites.cmake from ${TEST_EXECUTABLE} --gtest_list_tests.\n")

# Bracket arguments keep every character of a name or a filter as it is.
function(qz_bracket text out)
  set(eq "=")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

if(NOT result EQUAL 0)
  string(REPLACE "\n" " " errors "${errors}")
  qz_bracket("${TEST_TARGET}.LISTING_FAILED" name)
  qz_bracket("${TEST_TARGET} --gtest_list_tests ended with ${result}: ${errors}" why)
  string(APPEND content "add_test(${name} \"${CMAKE_COMMAND}\" -E echo ${why})\n")
  string(APPEND content "set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE)\n")
  file(WRITE "${OUTPUT}" "${content}")
  return()
endif()

# Suite lines start in the first column and end the suite's name with a
# dot ("Suite.", "Prefix/Suite.", "Suite/0.  # TypeParam = ..."); test lines
# are indented. Other lines (the main's banner) have no such name.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    endif()
  elseif(line MATCHES "^  [A-Za-z0-9_/]" AND DEFINED count_${suite})
    if(NOT line MATCHES "^  DISABLED_")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endif()
endforeach()

qz_bracket("${environment}" env_text)

qz_bracket("${TEST_EXECUTABLE}" program)
qz_bracket("${WORKING_DIRECTORY}" directory)
foreach(suite IN LISTS suites)
  if(count_${suite} EQUAL 0)
    continue()
  endif()
  qz_bracket("${TEST_TARGET}.${suite}" name)
  qz_bracket("--gtest_filter=${suite}.*" filter)
  string(APPEND content "add_test(${name} ${program} ${filter})\n")
  # COST: CTest starts the larger suites first on a fresh run.
  string(APPEND content "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} COST ${count_${suite}}")
  if(environment)
    string(APPEND content " ENVIRONMENT ${env_text}")
  endif()
  string(APPEND content ")\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
