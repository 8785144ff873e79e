# Helpers that give every target of the project the same flags and link model.
#
# Link model: the deliverables reference each other in cycles (the model layer
# calls the utilities and the utilities call the model layer), just as the
# host's libraries do. Each deliverable is therefore linked as a shared library
# whose references to its sibling deliverables stay open; they are resolved
# when a program (the host, a test) loads the whole set. References to the
# platform stand-ins are closed at link time, since the stand-ins depend on
# nothing of ours. qz_link_deliverables() gives a program the whole set.

set(QZ_DELIVERABLES "" CACHE INTERNAL "shared-library deliverables built so far")

# Unity builds: the sources of each library are compiled in batches, up to
# 24 files to one translation unit (a dozen for the test programs), which
# saves parsing the same headers and compiling their inline code
# hundreds of times. The batches (cmake/QzUnityBatches.cmake, written by
# tools/unity-batches.py) never put two files that define the same
# file-local name together; a file in no batch is compiled on its own.
# Configure with -DQZ_UNITY=OFF to compile file by file, to tell a clash from
# a fault of the code.
option(QZ_UNITY "Compile the libraries and the test programs in batches (unity build)" ON)
include(${CMAKE_CURRENT_LIST_DIR}/QzUnityBatches.cmake)

# qz_unity(target [batches]): compiles the target's sources in the batches
# listed for `batches` (default: the target's own name) when QZ_UNITY is on.
function(qz_unity target)
  if(NOT QZ_UNITY)
    return()
  endif()
  set(lib ${target})
  if(ARGC GREATER 1)
    set(lib ${ARGV1})
  endif()
  if(NOT QZ_UNITY_${lib}_BATCHES GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(i RANGE 1 ${QZ_UNITY_${lib}_BATCHES})
    set_source_files_properties(${QZ_UNITY_${lib}_${i}} TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP ${lib}_${i})
  endforeach()
endfunction()

# Precompiled standard headers for the libraries: a translation unit spends
# about 0.8 s of its compile (at -O3, a third of a unity batch) parsing the
# standard headers that nearly every source includes; loading them
# precompiled takes a quarter of a second. One header is built per set of
# flags that a compiler demands match (GCC the code model, clang also the
# visibility and the sanitizers) and reused by every library of that set:
# `hidden` for the deliverables, `default` for the stand-ins and the static
# libraries of the tools and the host. CMake compiles with -Winvalid-pch,
# which -Werror turns into a build failure where GCC would refuse the header
# and silently parse the headers instead (clang refuses with an error). The headers are the standard ones only, so a source
# sees nothing that its own includes would not give it. Behind ccache it is
# off unless asked for, as the test programs' header is.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  option(QZ_LIBRARY_PCH "Compile the libraries with precompiled standard headers" OFF)
else()
  option(QZ_LIBRARY_PCH "Compile the libraries with precompiled standard headers" ON)
endif()
set(QZ_LIBRARY_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <map> <memory> <optional> <span> <string> <string_view>
  <utility> <vector>)

# qz_library_pch(target hidden|default): compiles the target with the
# precompiled standard headers of its visibility.
function(qz_library_pch target visibility)
  if(NOT QZ_LIBRARY_PCH)
    return()
  endif()
  set(anchor qz_library_pch_${visibility})
  if(NOT TARGET ${anchor})
    set(source ${CMAKE_BINARY_DIR}/${anchor}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only to build the libraries' precompiled standard headers.\n")
    add_library(${anchor} OBJECT ${source})
    if(visibility STREQUAL "hidden")
      set_target_properties(${anchor} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    endif()
    qz_warnings(${anchor})
    qz_sanitize(${anchor})
    target_precompile_headers(${anchor} PRIVATE ${QZ_LIBRARY_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${anchor})
endfunction()

function(qz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports -Wrestrict, -Wstringop-overflow/overread and -Warray-bounds at -O3 where no
  # overlap or overflow can occur (known false positives of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
endfunction()

# Sanitizer builds link their programs as position-dependent executables:
# a sanitized program's static data is full of addresses (a source location
# for every checked operation), which a position-independent program has the
# loader patch page by page at every start, half of the start-up cost of a
# test process (1.45 million patches for test_QZDM). The code stays
# position-independent; the optimised build keeps position-independent
# programs.
#
# The fuzz build instruments every library for the fuzzer's coverage, so
# that the library code a fuzz target drives guides the fuzzer; one flag for
# all of them also keeps one precompiled header per visibility valid (clang
# refuses a header made without the instrumentation).
function(qz_sanitize target)
  if(QZ_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -no-pie)
    elseif(QZ_BUILD_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()
endfunction()

# qz_add_deliverable(NAME src...): one shared library per deliverable, hidden
# visibility by default; exported functions carry QZ_EXPORT.
function(qz_add_deliverable name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    OUTPUT_NAME ${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE QZ_BUILDING_LIBRARY)
  target_link_libraries(${name} PRIVATE qzcommon qzplatform)
  qz_warnings(${name})
  qz_sanitize(${name})
  qz_unity(${name})
  qz_library_pch(${name} hidden)
  set(list ${QZ_DELIVERABLES})
  list(APPEND list ${name})
  set(QZ_DELIVERABLES "${list}" CACHE INTERNAL "shared-library deliverables built so far")
endfunction()

# qz_add_deliverable_with_static(NAME src...): a deliverable whose code is
# also needed outside its shared library, as the static library
# NAME_static; both are linked from one compilation of the sources
# (NAME_objects), with the deliverable's flags.
function(qz_add_deliverable_with_static name)
  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${ARGN})
  set_target_properties(${objects} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${objects} PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${objects} PRIVATE QZ_BUILDING_LIBRARY)
  target_link_libraries(${objects} PUBLIC qzcommon qzplatform)
  qz_warnings(${objects})
  qz_sanitize(${objects})
  qz_unity(${objects} ${name})
  qz_library_pch(${objects} hidden)

  qz_add_deliverable(${name} $<TARGET_OBJECTS:${objects}>)

  add_library(${name}_static STATIC $<TARGET_OBJECTS:${objects}>)
  target_include_directories(${name}_static PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_static PUBLIC qzcommon qzplatform)
  qz_sanitize(${name}_static)
endfunction()

# Links a program against every deliverable built so far, the way the host
# loads them all. --no-as-needed keeps libraries whose symbols only a sibling
# references.
function(qz_link_deliverables target)
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${QZ_DELIVERABLES} qzplatform)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The compile settings every test program shares, and with them the
# precompiled header (qz_test_pch below), which is only taken where they are
# the same. In the optimised configurations the test sources are compiled
# with -Og: the libraries under test keep their full optimisation, while the
# large test bodies that GoogleTest's macros make cost two and a half times
# as much to compile at -O3 and gain nothing from it.
#
# In the debug configuration the test sources carry line tables only
# (-g1): a failure report and a sanitizer's stack trace name every frame's
# file and line, and the full debug information of the large test bodies
# would cost a seventh of their compile time. Under the sanitizers the test
# sources leave out UBSan's null-pointer and alignment checks, which it
# places at every member access of the GoogleTest macros' expansions (a
# fifth of the compile time and most of the programs' static data): the
# libraries and stand-ins under test keep every check, a null dereference
# in the test code still stops with AddressSanitizer's report, and the other
# UBSan checks stay on in the tests too.
function(qz_test_settings target)
  target_link_libraries(${target} PRIVATE GTest::gtest)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og> $<$<CONFIG:Debug>:-g1>)
  qz_warnings(${target})
  qz_sanitize(${target})
  if(QZ_SANITIZE)
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<BOOL:$<TARGET_PROPERTY:QZ_TEST_LIBRARY_SOURCES>>>:-fno-sanitize=alignment,null>)
  endif()
endfunction()

# qz_test_pch(HEADER...): one precompiled header for every test program,
# built once by the object library qz_test_pch and reused by each program
# that qz_add_test makes (a header per program would cost more than it saves
# in the small ones). Parsing GoogleTest and the support headers is about a
# fifth of compiling a test source. The library is compiled as position-
# independent executable code, as the programs are, since GCC refuses a
# precompiled header made with other code-model flags.
function(qz_test_pch)
  if(NOT QZ_TEST_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/qz_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only to build the test programs' precompiled header.\n")
  add_library(qz_test_pch OBJECT ${source})
  set_target_properties(qz_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(qz_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  target_link_libraries(qz_test_pch PRIVATE qzplatform)
  qz_test_settings(qz_test_pch)
  target_precompile_headers(qz_test_pch PRIVATE ${ARGN})
endfunction()

# qz_add_test(NAME src...): one GoogleTest program, registered with CTest.
function(qz_add_test name)
  add_executable(${name} ${ARGN})
  # Batched with the other test sources of its folder (key: the folder's
  # path under the root, "/" as "_").
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" batches "${folder}")
  qz_unity(${name} ${batches})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  # A program that also compiles sources of a library (hidden parts it
  # tests directly; it names one in this call) keeps every UBSan check for
  # them, as the library does, and so leaves out the precompiled header,
  # which is made with the test sources' checks.
  foreach(source IN LISTS ARGN)
    if(source MATCHES "^${CMAKE_SOURCE_DIR}/(src|platform)/")
      set_target_properties(${name} PROPERTIES QZ_TEST_LIBRARY_SOURCES ON)
    endif()
  endforeach()
  qz_test_settings(${name})
  get_target_property(library_sources ${name} QZ_TEST_LIBRARY_SOURCES)
  if(TARGET qz_test_pch AND NOT library_sources)
    target_precompile_headers(${name} REUSE_FROM qz_test_pch)
  endif()
  qz_register_suites(${name})
endfunction()

# Registers a test program with CTest, one test per suite of it
# (<program>.<suite>, running --gtest_filter=<suite>.*), as listed by the
# program once it is linked (cmake/QzTestSuites.cmake).
set(QZ_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QzTestSuites.cmake)
function(qz_register_suites name)
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
      -D TEST_TARGET=${name}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      "-D TEST_ENVIRONMENT=ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0|UBSAN_OPTIONS=print_stacktrace=1"
      -D OUTPUT=${listed}
      -P ${QZ_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${listed}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${listed}\")\n"
    "  include(\"${listed}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# A deliverable made of every .cpp below its folder (src/<NAME>/<module>/),
# so that a new source file joins without editing any list.
function(qz_deliverable_from_folder name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qz_add_deliverable(${name} ${sources})
endfunction()

# The test sources of the calling folder: every *_test.cpp in it, the one
# naming rule of test files (docs/testing.md). A new file of that name joins
# its folder's program without editing any list; any other .cpp under
# tests/ must be a source of some target, or the configure fails
# (qz_check_test_files below).
function(qz_folder_test_sources var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# A test program made of every *_test.cpp in the calling folder, linked
# against every deliverable.
function(qz_test_from_folder name)
  qz_folder_test_sources(sources)
  qz_add_test(${name} ${sources})
  qz_link_deliverables(${name})
endfunction()

# The sources of every target defined in a folder and its subfolders, as
# absolute paths, appended to the variable `out`. The SOURCES property
# holds the files as they were given (relative to the target's folder, or
# absolute): the unity batches that wrap them are only made when the build
# files are generated, after the configure. Generator expressions (the
# objects of another target) name no file of their own and are skipped.
function(qz_sources_below dir out)
  set(found ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND found ${path})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    qz_sources_below(${subdir} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails the configure, naming each file, when a .cpp under tests/ is a
# source of no target: a test file named against the rule (say
# test_log.cpp instead of log_test.cpp) would otherwise be compiled into
# nothing and its tests would silently never run. Called once every
# folder has defined its targets; the glob is rechecked at every build.
function(qz_check_test_files)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(built "")
  qz_sources_below(${CMAKE_SOURCE_DIR} built)
  set(orphans "")
  foreach(file IN LISTS files)
    if(NOT file IN_LIST built)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
      list(APPEND orphans ${name})
    endif()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " text)
    message(FATAL_ERROR "These files under tests/ are compiled into no target:\n  ${text}\n"
      "A test source is named <topic>_test.cpp, which its folder's test program takes "
      "(docs/testing.md); any other source must be named in a CMakeLists.txt.")
  endif()
endfunction()
