# Helpers that give every library the same shape:
#   <folder>/include/<name>/...  public headers
#   <folder>/src/*.cpp            sources
#   <folder>/tests/*.cpp          one GoogleTest executable, one CTest entry
#   testing/include/testing/...   fixtures shared by the tests of several libraries

set(TESSALY_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# tessaly_library(<target> [SHARED] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# SHARED is for libraries whose process-wide state (class registry, message
# service, clipboard formats) must exist once even when shared libraries such
# as the services library or the plug-ins link them too.
function(tessaly_library target)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  set(_kind STATIC)
  if(ARG_SHARED)
    set(_kind SHARED)
  endif()
  if(_srcs)
    add_library(${target} ${_kind} ${_srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tessaly_tests(<target> DEPS <targets>...)
# Every tests/*.cpp of the folder goes into one executable.
function(tessaly_tests target)
  if(NOT TESSALY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tessaly_test_support GTest::gtest GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    TESSALY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
