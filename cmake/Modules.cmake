# One static library per source folder, one test program per test folder. Sources are globbed so
# adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on the next build.

# pipsaw_module(NAME DIR [DEPS ...] [PRIVATE_DEPS ...])
function(pipsaw_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
  endif()
endfunction()

# pipsaw_tests(NAME DIR [DEPS ...] [DISCOVER ...]): a GoogleTest program from DIR/*.cpp,
# registered with CTest; DISCOVER passes options on to gtest_discover_tests.
function(pipsaw_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS;DISCOVER" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} pipsaw_testing GTest::gtest GTest::gmock)
  # Parameterised cases are named by their case, not by a dump of the parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${T_DISCOVER})
endfunction()
