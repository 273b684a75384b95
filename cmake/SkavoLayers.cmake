# Describes every target of the build for scripts/check-layers: at the end of
# the configuration, <build>/layers.json lists each target's type, source
# folder, sources, the folders whose headers it owns, the include folders of
# generated headers it gives and its links (all of them, and those that are
# part of its interface). The check compares every
# include of a target's files (quoted or in angle brackets) with the headers
# of the targets it links and each library's links with the floors of
# scripts/layers.txt.

# skavo_layer_dirs(<target> <dirs...>)
# The folders whose headers belong to <target> (a library's own folder and its
# extra folders); other targets own the headers beside their sources.
function(skavo_layer_dirs target)
  set_property(TARGET ${target} APPEND PROPERTY SKAVO_LAYER_DIRS ${ARGN})
endfunction()

# skavo_layer_includes(<target> <dirs...>)
# Include folders of generated headers that <target> gives the targets
# linking it (the string-id headers): the check looks for included headers
# there as well as in the source tree.
function(skavo_layer_includes target)
  set_property(TARGET ${target} APPEND PROPERTY SKAVO_LAYER_INCLUDES ${ARGN})
endfunction()

function(_skavo_json_list out)
  set(items)
  foreach(item ${ARGN})
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

function(_skavo_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _skavo_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_skavo_write_layers)
  _skavo_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(entries)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(sources)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(raw_sources ${target} SOURCES)
      foreach(source ${raw_sources})
        if(source MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        list(APPEND sources ${source})
      endforeach()
      get_target_property(links ${target} LINK_LIBRARIES)
    else()
      set(links)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(dirs ${target} SKAVO_LAYER_DIRS)
    get_target_property(includes ${target} SKAVO_LAYER_INCLUDES)
    foreach(var links interface dirs includes)
      if(NOT ${var})
        set(${var})
      endif()
    endforeach()
    _skavo_json_list(sources_json ${sources})
    _skavo_json_list(links_json ${links})
    _skavo_json_list(interface_json ${interface})
    _skavo_json_list(dirs_json ${dirs})
    _skavo_json_list(includes_json ${includes})
    list(APPEND entries "  \"${target}\": {\"type\": \"${type}\", \"source_dir\": \"${source_dir}\",\n    \"dirs\": ${dirs_json},\n    \"includes\": ${includes_json},\n    \"links\": ${links_json},\n    \"interface\": ${interface_json},\n    \"sources\": ${sources_json}}")
  endforeach()
  list(JOIN entries ",\n" body)
  set(json ${CMAKE_BINARY_DIR}/layers.json)
  file(WRITE ${json}.new "{\"source_root\": \"${PROJECT_SOURCE_DIR}\", \"binary_root\": \"${PROJECT_BINARY_DIR}\", \"targets\": {\n${body}\n}}\n")
  file(COPY_FILE ${json}.new ${json} ONLY_IF_DIFFERENT)
endfunction()

# Written after every other deferred call of the top folder (the resources'
# links among them), once all targets are complete.
function(skavo_layers_finish)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _skavo_write_layers)")
endfunction()

# The check's own tests on small made-up trees.
find_program(SKAVO_PYTHON3 python3 REQUIRED)
add_test(NAME check_layers_tests
  COMMAND ${SKAVO_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/tests/check_layers_test.py)
set_tests_properties(check_layers_tests PROPERTIES LABELS layers)
