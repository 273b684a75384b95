# Registers with CTest one test per GoogleTest suite of a test program: the
# suite's cases run in one process of the program (--gtest_filter=Suite.*).
#
# Included by CTest (a TEST_INCLUDE_FILES entry that skavo_folder_tests
# writes) with these variables set:
#   SUITES_PROGRAM     the test program
#   SUITES_EXECUTOR    the command list the program runs under (`env` and the
#                      test environment)
#   SUITES_WORKING_DIR the folder the tests run in
#   SUITES_PREFIX      put before each suite's name (the program's name)
#   SUITES_PROPERTIES  the tests' properties, as set_tests_properties takes them
#   SUITES_FILE        the file of generated add_test calls, remade whenever
#                      the program, this script or the including file is newer
#
# Starting a sanitizer-instrumented program costs half a second of CPU time
# (loading Qt, registering the instrumented globals, the leak check at exit),
# more than most test cases; one start per suite instead of one per case
# takes most of that out of a full run. A program that does not build, or
# whose listing fails, shows as a failing test instead of silently
# contributing none.

# CTest reads test files under the oldest policies; this script uses today's.
cmake_policy(VERSION 3.25)

function(_skavo_quote out value)
  set(open "[==[")
  set(close "]==]")
  set(${out} "${open}${value}${close}" PARENT_SCOPE)
endfunction()

# Appends to `script` a test of the cases that the filter picks.
macro(_skavo_add_test test filter)
  _skavo_quote(name "${SUITES_PREFIX}.${test}")
  _skavo_quote(filter_arg "--gtest_filter=${filter}")
  string(APPEND script
    "add_test(${name}${executor} ${program} ${filter_arg})\n"
    "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir}${props})\n")
endmacro()

function(_skavo_write_suites)
  execute_process(
    COMMAND ${SUITES_EXECUTOR} "${SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${SUITES_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  set(script "# Generated from the listing of ${SUITES_PROGRAM}.\n")
  _skavo_quote(program "${SUITES_PROGRAM}")
  _skavo_quote(dir "${SUITES_WORKING_DIR}")
  set(executor "")
  foreach(word IN LISTS SUITES_EXECUTOR)
    _skavo_quote(q "${word}")
    string(APPEND executor " ${q}")
  endforeach()
  set(props "")
  foreach(word IN LISTS SUITES_PROPERTIES)
    _skavo_quote(q "${word}")
    string(APPEND props " ${q}")
  endforeach()

  if(NOT result EQUAL 0)
    # The listing failed: a test that cannot run (and so fails), the
    # program's own words shown whenever CTest reads the tests.
    _skavo_quote(name "${SUITES_PREFIX}_NOT_LISTED")
    _skavo_quote(msg "listing the tests of ${SUITES_PROGRAM} failed (${result}): ${errors}")
    string(APPEND script "message(WARNING ${msg})\nadd_test(${name} ${name})\n")
    file(WRITE "${SUITES_FILE}" "${script}")
    return()
  endif()

  # Suite lines start in the first column and end with '.', a comment (type
  # parameters) may follow; case lines (indented) are left aside.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      _skavo_add_test("${CMAKE_MATCH_1}" "${CMAKE_MATCH_1}.*")
    endif()
  endforeach()
  file(WRITE "${SUITES_FILE}" "${script}")
endfunction()

if(NOT EXISTS "${SUITES_PROGRAM}")
  add_test("${SUITES_PREFIX}_NOT_BUILT" "${SUITES_PREFIX}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${SUITES_FILE}" OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${SUITES_PROGRAM}"
   OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${CMAKE_PARENT_LIST_FILE}")
  _skavo_write_suites()
endif()
include("${SUITES_FILE}")
