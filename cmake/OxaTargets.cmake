# Helpers that keep each area's CMake file short and let a new source file
# join its area without editing any list.

# oxa_area(<target> <dir> [DEPS ...]): a static library of every .cpp under <dir>.
function(oxa_area target dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
  else()
    add_library(${target} INTERFACE)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  else()
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
endfunction()

# oxa_test_dir(<dir> [LIBS ...]): one test program per folder of *_test.cpp files;
# every test case runs in a process of its own, under ctest and when the program is run as it is.
function(oxa_test_dir dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock oxa_test_main)
  target_compile_definitions(${name} PRIVATE
    OXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OXA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "OXA_SOURCE_DIR=${CMAKE_SOURCE_DIR};OXA_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# oxa_embed_strings(<target> <module> <file>): compiles a numbered-strings file into
# <target>, registered under <module> while the library is loaded.
function(oxa_embed_strings target module file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${module}_strings.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DMODULE=${module}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedStrings.cmake
    DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedStrings.cmake
    COMMENT "Embedding the ${module} strings")
  target_sources(${target} PRIVATE ${out})
endfunction()
