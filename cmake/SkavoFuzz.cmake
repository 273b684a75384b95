# The fuzz targets of the readers of outside data. With -DSKAVO_FUZZ=ON (clang
# only) they are libFuzzer programs, and every library of the build is
# compiled with the fuzzer's coverage instrumentation, so that the fuzzer
# sees its way through the readers and the layer code under them;
# scripts/fuzz builds and runs them all. In any other build each target is
# built with a plain main that runs its entry over given files, and a test
# (label "fuzz") runs it over its seeds, so that the targets keep building
# and their seeds keep passing the readers under the test build's sanitizers.
if(SKAVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SKAVO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The tests of scripts/fuzz itself, on a made-up build folder.
add_test(NAME fuzz_script_tests
  COMMAND ${SKAVO_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/tests/fuzz_script_test.py)
set_tests_properties(fuzz_script_tests PROPERTIES LABELS fuzz)

# Sets out to the absolute paths of the files or folders given relative to
# the current source folder; a missing one stops the configuration.
function(skavo_fuzz_paths out name what)
  set(paths)
  foreach(path ${ARGN})
    get_filename_component(path ${path} ABSOLUTE)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${name}: no ${what} ${path}")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# skavo_fuzz_target(<name> SOURCES <files...> LINKS <libs...>
#                   READER <files...>
#                   [SEEDS <files or folders...>] [SEED_SCRIPT <script>]
#                   [DICT <files...>] [MAX_LEN <bytes>])
# A fuzz target and its seed corpus: READER names the source files of the
# reader it is for, whose edges scripts/fuzz counts to show that the target
# reaches them; SEEDS are its seed files; SEED_SCRIPT is run as "<script>
# <name> <folder>" to write them into a folder (paths relative to the
# current source folder). DICT names libFuzzer dictionaries of the format's
# pieces, which the fuzzer takes together. MAX_LEN is the longest input the fuzzer makes (default: that of
# scripts/fuzz); longer seeds are run whole once before the fuzzing. With
# SKAVO_FUZZ every target is listed in fuzz-targets.txt of the build folder
# ("<name>" followed by its seeds, "script:<script>", "dict:<file>" each,
# "reader:<file>" and "max_len:<bytes>", paths relative to the source tree)
# and built by the target `fuzz_targets`.
function(skavo_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEED_SCRIPT;MAX_LEN" "SOURCES;LINKS;SEEDS;READER;DICT" ${ARGN})
  if(NOT ARG_READER)
    message(FATAL_ERROR "${name}: READER names no source file")
  endif()
  skavo_fuzz_paths(readers ${name} "reader file" ${ARG_READER})
  skavo_fuzz_paths(seeds ${name} seed ${ARG_SEEDS})
  skavo_fuzz_paths(dicts ${name} dictionary ${ARG_DICT})
  if(ARG_SEED_SCRIPT)
    get_filename_component(script ${ARG_SEED_SCRIPT} ABSOLUTE)
  endif()

  if(NOT SKAVO_FUZZ)
    if(NOT BUILD_TESTING)
      return()
    endif()
    if(NOT TARGET skavo_fuzz_replay_main)
      add_library(skavo_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/platform/core/fuzz/ReplayMain.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:skavo_fuzz_replay_main>)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(ARG_SEED_SCRIPT)
      set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}-seeds)
      add_test(NAME ${name}.seeds COMMAND sh -c
        "rm -rf \"$1\" && \"$0\" ${name} \"$1\" && \"$2\" \"$1\""
        ${script} ${folder} $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name}.seeds COMMAND ${name} ${seeds})
    endif()
    set_tests_properties(${name}.seeds PROPERTIES LABELS fuzz)
    return()
  endif()

  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set(line ${name})
  foreach(seed ${seeds})
    file(RELATIVE_PATH seed ${PROJECT_SOURCE_DIR} ${seed})
    string(APPEND line " ${seed}")
  endforeach()
  if(ARG_SEED_SCRIPT)
    file(RELATIVE_PATH script ${PROJECT_SOURCE_DIR} ${script})
    string(APPEND line " script:${script}")
  endif()
  foreach(dict ${dicts})
    file(RELATIVE_PATH dict ${PROJECT_SOURCE_DIR} ${dict})
    string(APPEND line " dict:${dict}")
  endforeach()
  foreach(reader ${readers})
    file(RELATIVE_PATH reader ${PROJECT_SOURCE_DIR} ${reader})
    string(APPEND line " reader:${reader}")
  endforeach()
  if(ARG_MAX_LEN)
    string(APPEND line " max_len:${ARG_MAX_LEN}")
  endif()
  set_property(GLOBAL APPEND PROPERTY SKAVO_FUZZ_LINES "${line}")
  set_property(GLOBAL APPEND PROPERTY SKAVO_FUZZ_TARGETS ${name})
endfunction()

# With SKAVO_FUZZ, writes the list of targets and the target that builds them
# all; called once every folder has added its targets.
function(skavo_fuzz_finish)
  if(NOT SKAVO_FUZZ)
    return()
  endif()
  get_property(lines GLOBAL PROPERTY SKAVO_FUZZ_LINES)
  get_property(targets GLOBAL PROPERTY SKAVO_FUZZ_TARGETS)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new "${text}\n")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new ${CMAKE_BINARY_DIR}/fuzz-targets.txt
    ONLY_IF_DIFFERENT)
  add_custom_target(fuzz_targets DEPENDS ${targets})
endfunction()
