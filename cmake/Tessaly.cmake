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

# tessaly_plugin_library(<target> DEPS <targets>...)
# A plug-in's code as a library of the folder's src/*.cpp: static,
# position-independent, hidden symbols, so that each module linking it
# carries its own copy and the tests can link it too.
function(tessaly_plugin_library target)
  tessaly_library(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# tessaly_module(<target> FOLDER <plug-in folder> [OUTPUT_NAME <name>]
#                 [SOURCES <files>...] [DEPS <targets>...])
# A plug-in the programs load at run time: a MODULE library named without
# the "lib" prefix ("Kerfline1.so"), built into the build's plug-in folder
# FOLDER (plugins/ExternalCmd, plugins/Programs, ...). Its symbols are hidden
# but for the exports it marks; it links the core as the shared library it
# is, so that it shares the program's class registry, handle table and
# message service. SOURCES defaults to the folder's src/*.cpp.
set(TESSALY_PLUGIN_DIR ${PROJECT_BINARY_DIR}/plugins)
function(tessaly_module target)
  cmake_parse_arguments(ARG "" "FOLDER;OUTPUT_NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "tessaly_module(${target}): FOLDER is required")
  endif()
  set(_srcs ${ARG_SOURCES})
  if(NOT _srcs)
    file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${target})
  endif()
  add_library(${target} MODULE ${_srcs})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${TESSALY_PLUGIN_DIR}/${ARG_FOLDER}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE tessaly_core ${ARG_DEPS})
  # Every symbol a module uses must come from what it links.
  target_link_options(${target} PRIVATE -Wl,-z,defs)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
endfunction()

# Test code is built for a quick compile: -Og -g1 keeps what a failing
# test's backtrace shows (functions, files and lines) but drops the full
# optimisation and the variable descriptions; the libraries under test keep
# the build type's flags, and a Debug build keeps full debug information.
# Every test compiles position-independent as the Qt ones must, so that one
# precompiled GoogleTest header serves them all.
set(TESSALY_TEST_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-Og;-g1>" -fPIC)

# tessaly_tests(<target> DEPS <targets>...)
# Every tests/*.cpp of the folder goes into one executable.
function(tessaly_tests target)
  if(NOT TESSALY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  # Window libraries' tests make the widget application before the first test.
  if(ARG_WIDGETS)
    list(APPEND _srcs $<TARGET_OBJECTS:tessaly_widget_test_environment>)
  endif()
  if(NOT _srcs)
    return()
  endif()
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tessaly_test_support GTest::gtest GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS} ${TESSALY_TEST_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TESSALY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_precompile_headers(${target} REUSE_FROM tessaly_test_pch)
  if(TESSALY_TEST_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${TESSALY_TEST_LAUNCHER}")
  endif()
  add_test(NAME ${target} COMMAND ${target})
  # Each test program writes its scratch files into a folder of its own in
  # the build tree, so that test programs and build trees running side by
  # side never share a file of one name.
  set(_scratch ${CMAKE_CURRENT_BINARY_DIR}/${target}.tmp)
  file(MAKE_DIRECTORY ${_scratch})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEST_TMPDIR=${_scratch}")
endfunction()

# tessaly_write_layer_map(<file>)
# Writes what the layer check (scripts/check-layers.py) reads: the folders in
# the order they were added, each followed by its subfolders, and for every
# target the folder that declares it, its kind, its sources, what it links
# and its include folders. Call it once every folder has been added.
function(tessaly_write_layer_map file)
  set(_map "")
  get_property(_folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS _folders)
    _tessaly_layer_map_folder(_map ${folder})
  endforeach()
  file(WRITE ${file} "${_map}")
endfunction()

function(_tessaly_layer_map_folder out dir)
  set(_map "${${out}}folder\t${dir}\n")
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _targets)
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_srcdir ${t} SOURCE_DIR)
    string(APPEND _map "target\t${t}\t${_type}\t${_srcdir}\n")
    set(_props INTERFACE_LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND _props SOURCES LINK_LIBRARIES INCLUDE_DIRECTORIES)
    endif()
    foreach(prop IN LISTS _props)
      get_target_property(_values ${t} ${prop})
      if(_values)
        list(JOIN _values "\t" _values)
        string(APPEND _map "${prop}\t${t}\t${_values}\n")
      endif()
    endforeach()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS _subdirs)
    _tessaly_layer_map_folder(_map ${sub})
  endforeach()
  set(${out} "${_map}" PARENT_SCOPE)
endfunction()

# tessaly_plugin_files()
# Copies the folder's pictures (res/*.png) beside the external-command
# modules and its help pages (help/*.htm) into their "Quickaid" folder.
function(tessaly_plugin_files)
  file(GLOB _pictures ${CMAKE_CURRENT_SOURCE_DIR}/res/*.png)
  foreach(_picture IN LISTS _pictures)
    get_filename_component(_file ${_picture} NAME)
    configure_file(${_picture} ${TESSALY_PLUGIN_DIR}/ExternalCmd/${_file} COPYONLY)
  endforeach()
  file(GLOB _pages ${CMAKE_CURRENT_SOURCE_DIR}/help/*.htm)
  foreach(_page IN LISTS _pages)
    get_filename_component(_file ${_page} NAME)
    configure_file(${_page} ${TESSALY_PLUGIN_DIR}/ExternalCmd/Quickaid/${_file} COPYONLY)
  endforeach()
endfunction()
