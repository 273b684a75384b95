# Compares the dynamic symbols that a built shared library defines with its
# export list: the library must define every listed name and nothing else.
#
#   cmake -DNM=<nm> -DLIBRARY=<library> -DEXPORTS=<export list> -P CheckModuleExports.cmake
#
# The export list holds one C name a line; '#' starts a comment. A missing list
# stands for a library without exports. The library's symbols are printed in
# either case, with their nm types.

foreach(var NM LIBRARY EXPORTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckModuleExports: ${var} is not set")
  endif()
endforeach()

set(expected)
if(EXISTS ${EXPORTS})
  file(STRINGS ${EXPORTS} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND expected ${line})
    endif()
  endforeach()
endif()
list(SORT expected)
list(REMOVE_DUPLICATES expected)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed: ${errors}")
endif()

# Lines are "<address> <type> <name>"; a name may carry a version ("@@V1").
set(actual)
set(listing)
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9A-Fa-f]* *([A-Za-z?]) ([^ ]+)$")
    list(APPEND actual ${CMAKE_MATCH_2})
    string(APPEND listing "  ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "Unexpected line from ${NM}: '${line}'")
  endif()
endforeach()
list(SORT actual)

set(missing ${expected})
list(REMOVE_ITEM missing ${actual} "")
set(extra ${actual})
list(REMOVE_ITEM extra ${expected} "")

list(LENGTH actual count)
message("Dynamic symbols defined by ${LIBRARY} (${count}):\n${listing}")
if(missing OR extra)
  list(JOIN missing "\n  " missing_text)
  list(JOIN extra "\n  " extra_text)
  message(FATAL_ERROR "The library's dynamic symbols differ from ${EXPORTS}.\n"
    "Listed but not defined:\n  ${missing_text}\n"
    "Defined but not listed:\n  ${extra_text}\n")
endif()
