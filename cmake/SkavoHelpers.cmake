# Helpers shared by every folder's CMakeLists.txt.
#
# Folders list their sources by globbing, so adding a file to a folder needs no
# edit of any CMakeLists.txt.

# skavo_folder_library(<target> [DIR <dir>] [EXTRA_DIRS <subdirs...>]
#                      [LINKS <libs...>] [PRIVATE_LINKS <libs...>])
# A static library of every .cpp/.c file directly inside DIR (default: the
# current folder) and inside its EXTRA_DIRS sub-folders. LINKS are part of
# its interface; PRIVATE_LINKS only build it (dependants link them but cannot
# include their headers). With no sources yet it is an interface library, so
# that dependants can link it before its first file lands.
function(skavo_folder_library target)
  cmake_parse_arguments(ARG "" "DIR" "EXTRA_DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(patterns ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  foreach(sub ${ARG_EXTRA_DIRS})
    list(APPEND patterns ${ARG_DIR}/${sub}/*.cpp ${ARG_DIR}/${sub}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
  # The headers of these folders are the library's (see SkavoLayers.cmake).
  set(dirs ${ARG_DIR})
  foreach(sub ${ARG_EXTRA_DIRS})
    list(APPEND dirs ${ARG_DIR}/${sub})
  endforeach()
  skavo_layer_dirs(${target} ${dirs})
endfunction()

# Test programs are unity builds: every inline function and template that
# the test framework, the standard library and the layer put into a test
# file (gtest's assertions above all) was compiled, instrumented by the
# sanitizers and optimised once per file, which was most of each file's
# compile time; compiled a few files at a time, it is done once per batch.
# Names at file scope of test files (helpers in unnamed namespaces, using
# directives) therefore must not clash with those of other test files of the
# same program. -DSKAVO_UNITY_TESTS=OFF compiles each file alone.
option(SKAVO_UNITY_TESTS "Compile test programs a few files at a time as one unit" ON)
set(SKAVO_UNITY_TEST_BATCH 4)

# Qt headers precompiled into the windowing layer.
set(SKAVO_QT_PRECOMPILED_HEADERS
    <QAbstractButton> <QApplication> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPointer>
    <QTimer> <QWidget>)

# Each GoogleTest suite of a test program is one CTest test, its cases run in
# one process; -DSKAVO_TEST_EACH_CASE=ON registers every case as a test of its
# own, each in a fresh process (slower by the program's start-up per case).
option(SKAVO_TEST_EACH_CASE "Run each test case in a process of its own" OFF)

# The environment of the test programs whose tests read ports and wait on
# simulated machines: a per-test watchdog (platform/core/testing) ends such a
# program when one test has run for a minute, so that a wait that never
# returns fails in a minute instead of when CTest gives up on the suite
# (their slowest tests take a few seconds).
set(SKAVO_PORT_TESTS_ENVIRONMENT SKAVO_TEST_WATCHDOG_SECONDS=60)

# skavo_folder_tests(<label> [TARGET <name>] LINKS <libs...> [ENVIRONMENT <VAR=value...>])
# One GoogleTest program of every .cpp in the current folder (a folder's
# tests/ folder), each suite (or case) registered with CTest under <label>. The
# program is <label>_tests unless NAME gives it another name (a second folder
# under the same label).
function(skavo_folder_tests label)
  cmake_parse_arguments(ARG "" "TARGET" "LINKS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${label}_tests)
  if(ARG_TARGET)
    set(target ${ARG_TARGET}) # a second test program under the same label
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The test files themselves are not optimised in the Debug build: the code
  # under test is (see scripts/test), and their own optimisation would cost
  # a third of their compile time and check nothing more.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # Test files are compiled a few at a time as one unit (see SKAVO_UNITY_TESTS).
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${SKAVO_UNITY_TESTS}
    UNITY_BUILD_BATCH_SIZE ${SKAVO_UNITY_TEST_BATCH})
  # In a unity unit a test file is an included file, so GCC takes a test
  # whose fixture sits in an unnamed namespace for a header type leaking
  # internal linkage; compiled alone the same file draws no such warning.
  if(SKAVO_UNITY_TESTS)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  set(env
      QT_QPA_PLATFORM=offscreen
      SKAVO_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}/data
      SKAVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin
      SKAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      ${ARG_ENVIRONMENT})
  # The same environment compiled into the program as its defaults, so that
  # the program started by hand from the build folder finds its data too;
  # a variable set in the environment keeps its value.
  _skavo_test_environment_defaults(${target} "${env}")
  # Test discovery splits a list-valued ENVIRONMENT property into separate
  # properties, so the variables are set by running each test through `env`
  # instead (the system's small one: each test case is a process of its own,
  # and starting `cmake -E env` costs ten times as much).
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${ENV_PROGRAM} ${env})
  # Each suite starts the program afresh, so its start-up is paid once per
  # suite. A position-dependent program needs no load-time relocation of its
  # sanitizer metadata (hundreds of thousands of pointers otherwise), which
  # makes each start markedly cheaper.
  target_link_options(${target} PRIVATE -no-pie)
  # The whole program once more, every suite in one process (label `whole`):
  # a suite that disturbs another (state of the process left behind, a
  # quit, a registration) shows only there.
  add_test(NAME ${target}.whole COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Started first: the longest of the tests, which the others run beside.
  set_tests_properties(${target}.whole PROPERTIES LABELS "${label};whole" TIMEOUT 1800
    COST 10000)
  if(SKAVO_TEST_EACH_CASE)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 300)
    return()
  endif()
  # One CTest test per suite, listed when CTest starts (see
  # SkavoTestSuites.cmake); a suite's cases together get the time one case
  # had times the few a suite holds on average.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(SUITES_EXECUTOR [==[${ENV_PROGRAM};${env}]==])
set(SUITES_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SUITES_PREFIX [==[${target}]==])
set(SUITES_PROPERTIES [==[LABELS;${label};TIMEOUT;900]==])
set(SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/SkavoTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# A source of the test program setting each VAR=value of the list, before
# main, unless the environment has VAR, and the test support every program
# has: its own temporary folder and the per-test watchdog
# (platform/core/testing).
function(_skavo_test_environment_defaults target env)
  set(entries "")
  foreach(entry IN LISTS env)
    string(APPEND entries "    R\"skavo(${entry})skavo\",\n")
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cpp)
  file(WRITE ${generated}.new
    "// Generated by skavo_folder_tests: the environment ${target} runs in under CTest,\n"
    "// its defaults when started by hand.\n"
    "#include \"platform/core/testing/TestEnvironment.h\"\n\n"
    "static const CTestEnvironmentDefaults kTestEnvironmentDefaults{\n${entries}};\n")
  file(COPY_FILE ${generated}.new ${generated} ONLY_IF_DIFFERENT)
  set(support ${PROJECT_SOURCE_DIR}/platform/core/testing/TestEnvironment.cpp
      ${PROJECT_SOURCE_DIR}/platform/core/testing/TestWatchdog.cpp)
  target_sources(${target} PRIVATE ${generated} ${support})
  # Kept out of the unity batches: the static object of the one stays the
  # program's own, and the others are compiled as every program's source is.
  set_source_files_properties(${generated} ${support} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# skavo_test_library(<target> <source> FOR <test program> LABEL <label> LINKS <libs...>)
# A small shared library that the test program loads by absolute path from the
# program folder. Like a deliverable it exports only the names listed in
# <target>.exports beside its source, checked by a test under LABEL.
function(skavo_test_library target source)
  cmake_parse_arguments(ARG "" "FOR;LABEL" "LINKS" ${ARGN})
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(dir ${source} DIRECTORY)
  add_library(${target} SHARED ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  skavo_module_exports(${target} LIST ${dir}/${target}.exports LABEL ${ARG_LABEL})
  if(TARGET ${ARG_FOR})
    add_dependencies(${ARG_FOR} ${target})
  endif()
endfunction()

# skavo_tests_load_modules(<test target> <module targets...>)
# A test program that loads deliverable libraries at run time, as the program
# does: the libraries are built with it, and it holds the system libraries
# under them (Qt, GL, USB) for its whole run, as the program does. Freeing a
# library then unloads the library alone, not the system libraries it brought
# in (some of which, such as the OpenMP runtime under Qt, leave allocations
# behind when they are unloaded).
function(skavo_tests_load_modules target)
  if(NOT TARGET ${target})
    return()
  endif()
  add_dependencies(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE skavo_platform_ui skavo_platform_usb)
  target_link_options(${target} PRIVATE LINKER:--no-as-needed)
endfunction()

# skavo_module_exports(<target> LIST <file> LABEL <label>)
# Limits the dynamic symbols of the shared library <target> to the names in the
# export list (one C name a line; '#' starts a comment). A version script makes
# every other symbol local, among them the weak and unique symbols that inline
# and template code of the standard library and Qt carry with default
# visibility whatever the compile options say: a library exporting a unique
# symbol can never be unloaded, so that the next load would get the old copy
# with its old globals. A test under <label> compares the dynamic symbols of
# the built library with the list.
function(skavo_module_exports target)
  cmake_parse_arguments(ARG "" "LIST;LABEL" "" ${ARGN})
  set(names)
  if(EXISTS ${ARG_LIST})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_LIST})
    file(STRINGS ${ARG_LIST} lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      endif()
      if(NOT line MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "${ARG_LIST}: not a C name: '${line}'")
      endif()
      list(APPEND names ${line})
    endforeach()
  endif()

  set(script "# Generated by skavo_module_exports from ${ARG_LIST}.\n{\n")
  if(names)
    string(APPEND script "  global:\n")
    foreach(name IN LISTS names)
      string(APPEND script "    ${name};\n")
    endforeach()
  endif()
  string(APPEND script "  local:\n    *;\n};\n")
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(WRITE ${map}.new "${script}")
  file(COPY_FILE ${map}.new ${map} ONLY_IF_DIFFERENT)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})

  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${target}>
      -DEXPORTS=${ARG_LIST} -P ${PROJECT_SOURCE_DIR}/cmake/CheckModuleExports.cmake)
  set_tests_properties(${target}_exports PROPERTIES LABELS ${ARG_LABEL})
endfunction()

# skavo_shared_module(<target> EXPORTS_DIR <dir> LABEL <label> LINKS <static libs...>)
# A deliverable shared library: the export sources in EXPORTS_DIR plus the whole
# of the static libraries it is built from (whole-archive, so that the library's
# static application object and every export are kept). Until the export files
# exist the library is an empty shell built from a generated source. The
# library exports exactly the names listed in EXPORTS_DIR/<target>.exports
# (see skavo_module_exports), checked by a test under LABEL.
function(skavo_shared_module target)
  cmake_parse_arguments(ARG "" "EXPORTS_DIR;LABEL" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_EXPORTS_DIR}/*.cpp)
  set(export_list ${ARG_EXPORTS_DIR}/${target}.exports)
  if(NOT sources)
    set(shell ${CMAKE_CURRENT_BINARY_DIR}/${target}_shell.cpp)
    file(WRITE ${shell} "// ${target} has no exports yet.\n")
    set(sources ${shell})
  elseif(NOT EXISTS ${export_list})
    message(FATAL_ERROR "${target}: list the library's exports in ${export_list}, one name a line")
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
  skavo_module_exports(${target} LIST ${export_list} LABEL ${ARG_LABEL})
endfunction()

# skavo_module_resources(<target> <module> <dir> [EMBED_ONLY])
# Compiles every file under <dir> into <target> as a resource of <module>,
# found at run time by module name and path relative to <dir> (see
# platform/core/resources/Resources.h). The module becomes the target's default resource
# module unless EMBED_ONLY is given (tests embed other modules' resources that
# way). The target may be defined later in the configuration: the resources
# are attached when the top-level folder is done. The files are taken in with
# the assembler's .incbin; the generated source names each file's hash, so a
# changed file (which re-runs the configuration) gives a changed source.
function(skavo_module_resources target module dir)
  cmake_parse_arguments(ARG "EMBED_ONLY" "" "" ${ARGN})
  string(MAKE_C_IDENTIFIER "${target}_${module}" id)
  set(objlib skavo_resources_${id})
  set(files)
  if(IS_DIRECTORY "${dir}")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${dir}/*")
    list(FILTER files EXCLUDE REGEX "/\\.[^/]*$")
    list(SORT files)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})

  set(default_module true)
  if(ARG_EMBED_ONLY)
    set(default_module false)
  endif()
  set(asm "")
  set(declarations "")
  set(entries "")
  set(index 0)
  foreach(file ${files})
    if(file MATCHES "[\"\\\\\n]")
      message(FATAL_ERROR "Resource file name not usable: ${file}")
    endif()
    file(RELATIVE_PATH relative "${dir}" "${file}")
    file(SHA256 "${file}" hash)
    set(symbol skavo_res_${id}_${index})
    string(APPEND asm
      "    \".balign 16\\n${symbol}:\\n.incbin \\\"${file}\\\"\\n${symbol}_end:\\n.byte 0\\n\"\n")
    string(APPEND declarations
      "// ${relative} sha256 ${hash}\n"
      "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char ${symbol}[], ${symbol}_end[];\n")
    string(APPEND entries "    {\"${relative}\", ${symbol}, ${symbol}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()

  set(source "// Generated by skavo_module_resources: the resource files of module ${module}.\n")
  string(APPEND source "#include \"platform/core/resources/Resources.h\"\n\n")
  if(index GREATER 0)
    string(APPEND source
      "__asm__(\".pushsection .rodata.skavo_resources,\\\"a\\\",@progbits\\n\"\n${asm}"
      "    \".popsection\\n\");\n\n${declarations}\n"
      "static const CResourceFile kResourceFiles[] = {\n${entries}};\n"
      "static const CResourceModuleRegistration kRegistration(\"${module}\", kResourceFiles, ${index}, ${default_module});\n")
  else()
    string(APPEND source
      "static const CResourceModuleRegistration kRegistration(\"${module}\", nullptr, 0, ${default_module});\n")
  endif()
  string(APPEND source "\n// Referenced by code that needs these resources linked from a static library.\n"
    "void SkavoResourcesLinked_${id}() {}\n")

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${objlib}.cpp)
  file(WRITE ${generated}.new "${source}")
  file(COPY_FILE ${generated}.new ${generated} ONLY_IF_DIFFERENT)
  add_library(${objlib} OBJECT ${generated})
  target_include_directories(${objlib} PRIVATE ${PROJECT_SOURCE_DIR})
  set_source_files_properties(${generated} PROPERTIES OBJECT_DEPENDS "${files}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _skavo_attach_resources [[${target}]] [[${objlib}]])")
endfunction()

function(_skavo_attach_resources target objlib)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE ${objlib})
  endif()
endfunction()
