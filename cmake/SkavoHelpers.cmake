# Helpers shared by every folder's CMakeLists.txt.
#
# Folders list their sources by globbing, so adding a file to a folder needs no
# edit of any CMakeLists.txt.

# skavo_folder_library(<target> [DIR <dir>] [LINKS <libs...>])
# A static library of every .cpp/.c file directly inside DIR (default: the
# current folder). With no sources yet it is an interface library, so that
# dependants can link it before its first file lands.
function(skavo_folder_library target)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# skavo_folder_tests(<label> LINKS <libs...> [ENVIRONMENT <VAR=value...>])
# One GoogleTest program of every .cpp in the current folder (a folder's
# tests/ folder), each test case registered with CTest under <label>.
function(skavo_folder_tests label)
  cmake_parse_arguments(ARG "" "" "LINKS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${label}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(env
      QT_QPA_PLATFORM=offscreen
      SKAVO_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}/data
      SKAVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin
      SKAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      ${ARG_ENVIRONMENT})
  # Test discovery splits a list-valued ENVIRONMENT property into separate
  # properties, so the variables are set by running each test through
  # `cmake -E env` instead.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${env})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()

# skavo_shared_module(<target> EXPORTS_DIR <dir> LINKS <static libs...>)
# A deliverable shared library: the export sources in EXPORTS_DIR plus the whole
# of the static libraries it is built from (whole-archive, so that the library's
# static application object and every export are kept). Until the export files
# exist the library is an empty shell built from a generated source.
function(skavo_shared_module target)
  cmake_parse_arguments(ARG "" "EXPORTS_DIR" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_EXPORTS_DIR}/*.cpp)
  if(NOT sources)
    set(shell ${CMAKE_CURRENT_BINARY_DIR}/${target}_shell.cpp)
    file(WRITE ${shell} "// ${target} has no exports yet.\n")
    set(sources ${shell})
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # The first library is the module's own (application object, exports'
  # helpers): taken whole. The others are shared helpers that it depends on
  # as well; a second whole-archive copy of them would define every symbol
  # twice, so they are linked plainly.
  list(POP_FRONT ARG_LINKS own)
  get_target_property(type ${own} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${own}>")
  else()
    target_link_libraries(${target} PRIVATE ${own})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()
