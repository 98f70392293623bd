# Build helpers shared by every folder: one line per library, test, fuzz
# target or benchmark.

# Warnings for every target of the project's own code (no third-party code is
# compiled here); scripts/build makes them errors so that they stay gone.
option(TARN_WERROR "Treat compiler warnings as errors" OFF)
set(TARN_WARNINGS -Wall -Wextra)
if(TARN_WERROR)
  list(APPEND TARN_WARNINGS -Werror)
endif()
add_compile_options(${TARN_WARNINGS})

# Line tables and compressed sections: enough for crash and sanitizer stack
# traces, while full debug info in three build trees outgrows a CI disk.
set(TARN_DEBUG_INFO "-g1 -gz")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 ${TARN_DEBUG_INFO} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")
add_link_options(-gz)

# Sanitize: the build type that CI runs the tests under a second time.
set(CMAKE_C_FLAGS_SANITIZE "-O1 ${TARN_DEBUG_INFO} -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
set(CMAKE_CXX_FLAGS_SANITIZE "${CMAKE_C_FLAGS_SANITIZE}")
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined")
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined")

if(TARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-O1 -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every immediate subfolder that has a CMakeLists.txt.
function(tarn_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tarn_library(<name> [DEPS <targets...>] [SOURCES <extra...>])
# A static library from every .cpp/.c of the folder; the repository root is
# the include root, so headers are included as "platform/kernel/memory.h".
function(tarn_library name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs AND NOT A_SOURCES)
    # A library whose folder holds only headers so far.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    list(APPEND srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${TARN_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# tarn_test(<name> [DEPS <targets...>]): one GoogleTest program from every
# .cpp of the folder, registered with CTest.
find_package(GTest QUIET)
function(tarn_test name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT A_SOURCES)
    return()  # no tests in this folder yet
  endif()
  add_executable(test_${name} ${srcs} ${A_SOURCES})
  target_compile_options(test_${name} PRIVATE ${TARN_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TARN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# tarn_fuzz(<name> <source> [DEPS <targets...>]): a libFuzzer target, built
# only in the fuzz build; scripts/fuzz runs each for a bounded time.
function(tarn_fuzz name source)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(TARN_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  endif()
endfunction()

# tarn_bench(<name> <sources...> [DEPS <targets...>]): a Google Benchmark program.
find_package(benchmark QUIET)
function(tarn_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(benchmark_FOUND)
    add_executable(bench_${name} ${A_UNPARSED_ARGUMENTS})
    target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()

include(GoogleTest)

# tarn_resources(<target> <script.rc>... [MODULE <name>] [INCLUDE <dirs...>])
# Compiles resource scripts at build time into a generated .cpp built into
# the target. Without MODULE the resources are the program's own; with it
# they belong to that platform module (FindResource on its handle). A static
# library target keeps the generated object when linked. The target (or
# what links it) links tarn_kernel.
function(tarn_resources target)
  cmake_parse_arguments(A "" "MODULE" "INCLUDE" ${ARGN})
  set(scripts)
  foreach(s IN LISTS A_UNPARSED_ARGUMENTS)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${abs})
  endforeach()
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(args -o ${out} --symbol tarn_resources_${id} --depfile ${out}.d)
  if(A_MODULE)
    list(APPEND args --module ${A_MODULE})
  endif()
  foreach(dir IN LISTS A_INCLUDE)
    get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args -I ${abs})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND tarn_rescomp ${args} ${scripts}
    DEPENDS tarn_rescomp ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # A link item, not a link option: items reach every consumer down the chain.
    target_link_libraries(${target} INTERFACE "-Wl,--undefined=tarn_resources_${id}")
  endif()
endfunction()

# Every target defined in the directory and below it.
function(tarn_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarn_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# tarn_write_library_graph(<file>): one line per static library, for the
# layer check (tools/layers): its name, its archive, its folder, its sources
# in the source tree and the libraries it lists, separated by tabs (lists by
# spaces). Called once every folder was added.
function(tarn_write_library_graph file)
  tarn_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(lines "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(sources ${t} SOURCES)
    set(own)
    foreach(s IN LISTS sources)
      get_filename_component(s ${s} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR}/${dir})
      string(FIND "${s}" "${PROJECT_SOURCE_DIR}/" at)
      string(FIND "${s}" "${PROJECT_BINARY_DIR}/" generated)
      if(at EQUAL 0 AND NOT generated EQUAL 0 AND EXISTS ${s})
        file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
        list(APPEND own ${s})
      endif()
    endforeach()
    get_target_property(links ${t} LINK_LIBRARIES)
    set(deps)
    foreach(l IN LISTS links)
      if(TARGET ${l})
        get_target_property(ltype ${l} TYPE)
        if(ltype STREQUAL "STATIC_LIBRARY")
          list(APPEND deps ${l})
        endif()
      endif()
    endforeach()
    list(JOIN own " " own)
    list(JOIN deps " " deps)
    string(APPEND lines "${t}\t$<TARGET_FILE:${t}>\t${dir}\t${own}\t${deps}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${lines}")
endfunction()
