# Module helpers: each folder of src/ is one static library named tv_<name>, linked by the program, the
# driver, the tests and the benchmarks. Folders add themselves, so a new module touches no shared file.

set(TARVELON_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(TARVELON_WERROR)
  list(APPEND TARVELON_WARNINGS -Werror)
endif()
if(TARVELON_TSAN)
  # Line tables are all the sanitizer's reports need, at a fraction of full debug information's cost.
  add_compile_options(-fsanitize=thread -g1)
  add_link_options(-fsanitize=thread)
endif()

# The scripts' build (scripts/run and scripts/test share build/) compiles every library and program in batches
# of sources, one compiler run per batch: most of a source's compile time is spent on the headers it shares
# with its neighbours. Without the option, sources compile one by one (a developer's build).
option(TARVELON_UNITY "Compile the sources of each library and program in batches (the scripts' build)" OFF)
if(TARVELON_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()
# Sources that compile on their own all the same: their file-local names are also a neighbour's, or (the
# book rows' and the state system export's writes) batched, GCC 12 warns falsely that a Value moved into a
# vector may be uninitialized (maybe-uninitialized in std::variant) and warnings are errors.
set(TARVELON_UNITY_ALONE
    bench/documents/salary_reassignment_bench.cpp
    bench/sql/raw_client.cpp
    db/setup/reference_books.cpp
    src/app/login/load_failure.cpp
    src/data/text_helpers.cpp
    src/dispatch/receipt_blanks.cpp
    src/dispatch/users_list.cpp
    src/platform/net/smtp_client.cpp
    src/platform/office/worksheet.cpp
    src/settings/book_rows.cpp
    src/worker/state/state_export_load.cpp
    tests/card_documents/card_print_test.cpp
    tests/card_documents/card_writers_test.cpp
    tests/dispatch/job_handover_test.cpp
    tests/dispatch/reference_books_test.cpp
    tests/dispatch/users_list_test.cpp
    tests/login/two_workstations_test.cpp
    tests/memtable/index_order_test.cpp
    tests/panels/selection_filter_test.cpp
    tests/panels/walk_around_readings_test.cpp
    tests/support/pdf_text.cpp
    tests/support/private_cups.cpp
    tests/view/login_screen_test.cpp)
# Libraries compiled source by source all the same (none at present).
set(TARVELON_UNITY_OFF)

# The scripts' build gives its libraries line tables as their only debug information, as its test programs
# have: enough for a backtrace and the sanitizer's reports, at about two thirds of the compile time and a fifth
# of the bytes of full debug information. A developer's build (sources one by one) keeps full debug information.
function(tarvelon_test_run_debug_info target)
  if(TARVELON_UNITY)
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# Applies the two lists above to a target of the calling folder; the helpers below call it once the folder
# is read, so that sources added to their targets afterwards count too.
function(tarvelon_unity_exceptions target)
  if(NOT TARVELON_UNITY)
    return()
  endif()
  if(target IN_LIST TARVELON_UNITY_OFF)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    if(rel IN_LIST TARVELON_UNITY_ALONE)
      # Alone without the shared precompiled header too: with it GCC 12 finds the same false warnings.
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The scripts' build also reads the standard library's headers, and a test or benchmark program's framework,
# once per kind of target instead of once per batch: a small target of each kind, compiled with that kind's
# flags, makes a precompiled header that every target of the kind reuses. A developer's build reads each
# source's own includes; the scripts' check of each source on its own (check_sources_alone.py) leaves the
# build's precompiled header out.
set(TARVELON_SHARED_HEADERS
    <algorithm> <any> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <deque> <exception>
    <filesystem> <functional> <future> <list> <map> <memory> <mutex> <optional> <set> <span> <stdexcept>
    <stop_token> <string> <string_view> <thread> <type_traits> <unordered_map> <utility> <variant> <vector>)

# tarvelon_shared_headers(TARGET KIND): KIND is library, test or bench; the kinds' flags are those the helpers
# below give their targets.
function(tarvelon_shared_headers target kind)
  # Qt's targets compile position-independent code, which a header precompiled without it does not serve.
  tarvelon_link_closure(${target} links)
  if(NOT TARVELON_UNITY OR Qt6::Core IN_LIST links)
    return()
  endif()
  set(maker tv_shared_headers_${kind})
  if(NOT TARGET ${maker})
    add_library(${maker} STATIC ${PROJECT_SOURCE_DIR}/cmake/shared_headers.cpp)
    target_compile_options(${maker} PRIVATE ${TARVELON_WARNINGS})
    set(headers ${TARVELON_SHARED_HEADERS})
    if(kind STREQUAL "library")
      tarvelon_test_run_debug_info(${maker})
    elseif(kind STREQUAL "test")
      target_compile_options(${maker} PRIVATE ${TARVELON_TEST_CODE_OPTIONS})
      target_link_libraries(${maker} PRIVATE GTest::gtest GTest::gmock)
      list(APPEND headers <gtest/gtest.h>)
    elseif(kind STREQUAL "bench")
      target_compile_options(${maker} PRIVATE -g0)
      target_link_libraries(${maker} PRIVATE benchmark::benchmark)
      list(APPEND headers <benchmark/benchmark.h>)
    endif()
    target_precompile_headers(${maker} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${maker})
  # GCC 12 drops the diagnostic pragmas of a precompiled header, and with them the standard library's
  # silencing of the flow warnings that it raises falsely on its own inlined code (std::string's replace).
  target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endfunction()

# tarvelon_module(NAME [SUBDIRS dir...] [DEPS lib...]): sources are every .cpp in the calling folder and in
# the subfolders named.
function(tarvelon_module name)
  cmake_parse_arguments(M "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${M_SUBDIRS})
    file(GLOB sub_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND srcs ${sub_srcs})
  endforeach()
  add_library(tv_${name} STATIC ${srcs})
  target_include_directories(tv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(tv_${name} PRIVATE ${TARVELON_WARNINGS})
  tarvelon_test_run_debug_info(tv_${name})
  target_link_libraries(tv_${name} PUBLIC ${M_DEPS} Threads::Threads)
  tarvelon_shared_headers(tv_${name} library)
  set_property(GLOBAL APPEND PROPERTY TARVELON_MODULES tv_${name})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvelon_unity_exceptions tv_${name})")
endfunction()

# tarvelon_test(NAME [DEPS lib...] [LABELS label...] [FIXTURE file...]): one GoogleTest program from every
# .cpp in the calling folder. Tests labelled "concurrency" also run under ThreadSanitizer (scripts/test).
# The FIXTURE files, shared with other folders' programs, are compiled once into the library
# tv_fixture_NAME (the folder's headers with it), which those programs link.
function(tarvelon_test name)
  cmake_parse_arguments(T "" "" "DEPS;LABELS;FIXTURE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(fixture)
  if(T_FIXTURE)
    list(TRANSFORM T_FIXTURE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM srcs ${T_FIXTURE})
    add_library(tv_fixture_${name} STATIC ${T_FIXTURE})
    target_compile_options(tv_fixture_${name} PRIVATE ${TARVELON_WARNINGS} ${TARVELON_TEST_CODE_OPTIONS})
    target_include_directories(tv_fixture_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(tv_fixture_${name} PUBLIC ${T_DEPS} tv_testsupport GTest::gtest GTest::gmock)
    tarvelon_shared_headers(tv_fixture_${name} test)
    set(fixture tv_fixture_${name})
  endif()
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${TARVELON_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${fixture} ${T_DEPS} tv_testsupport tv_testisolation GTest::gtest
                        GTest::gtest_main GTest::gmock)
  tarvelon_test_build(test_${name})
  tarvelon_shared_headers(test_${name} test)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvelon_unity_exceptions test_${name})")
  # Programs that convert through LibreOffice share the test run's warm one (tests/CMakeLists.txt).
  set(office)
  tarvelon_link_closure(test_${name} links)
  if(tv_office IN_LIST links)
    set(office ${TARVELON_OFFICE_TEST_PROPERTIES})
    add_dependencies(test_${name} office_listener)
  endif()
  if(T_LABELS)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300 LABELS "${T_LABELS}" ${office})
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 ${office})
  endif()
endfunction()

# tarvelon_bench(NAME [DEPS lib...]): one Google Benchmark program from the calling folder.
function(tarvelon_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${srcs})
  target_compile_options(bench_${name} PRIVATE ${TARVELON_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} tv_testisolation benchmark::benchmark)
  # No debug information: a benchmark is profiled by its figures, and its build is part of every test run.
  target_compile_options(bench_${name} PRIVATE -g0)
  tarvelon_shared_headers(bench_${name} bench)
  tarvelon_link_fast(bench_${name})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvelon_unity_exceptions bench_${name})")
endfunction()

# Adds every immediate subfolder of the calling folder that holds a CMakeLists.txt.
function(tarvelon_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(e ${entries})
    if(IS_DIRECTORY ${e} AND EXISTS ${e}/CMakeLists.txt)
      add_subdirectory(${e})
    endif()
  endforeach()
endfunction()

# The libraries a target links, itself included, through every library's link interface (private links of
# static libraries too).
function(tarvelon_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(t ${CMAKE_MATCH_1})
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Test and benchmark programs link with lld where it is installed: with the libraries' debug information
# it links them in about half the time of the default linker.
find_program(TARVELON_LLD NAMES ld.lld)
function(tarvelon_link_fast target)
  if(TARVELON_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# Test programs carry line tables as their only debug information: enough for a backtrace and the
# sanitizer's reports, at a fraction of the bytes to compile and link. Their own code (the tests' steps and
# checks, the framework's macros) is optimised lightly, which takes about two thirds of the full optimisation's
# compile time; the libraries under test keep the build's. They link with lld.
set(TARVELON_TEST_CODE_OPTIONS -g1 -O1)
function(tarvelon_test_build target)
  target_compile_options(${target} PRIVATE ${TARVELON_TEST_CODE_OPTIONS})
  tarvelon_link_fast(${target})
endfunction()
