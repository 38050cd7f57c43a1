# One class name means one class in the whole suite. Included once every
# library and program exists: lists each library's file and each library's
# and program's own object files (test programs left out) in
# class-names.list, and adds the test class_names, which reads them with nm
# and readelf and fails when they hold two classes of one name, or when two
# shared libraries export one class (see cmake/ClassNameCheck.sh). A
# program keeps a class of its own whose name another part already uses in
# the program's namespace.
if(NOT TESSALY_BUILD_TESTS)
  return()
endif()

function(tessaly_collect_targets dir out_targets out_tests)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tessaly_collect_targets(${sub} sub_targets sub_tests)
    list(APPEND targets ${sub_targets})
    list(APPEND tests ${sub_tests})
  endforeach()
  set(${out_targets} ${targets} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

tessaly_collect_targets(${PROJECT_SOURCE_DIR} _class_check_targets _class_check_tests)

set(_class_check_list "")
foreach(target IN LISTS _class_check_targets)
  # The test-support targets are test code.
  if(target MATCHES "^tessaly_test_")
    continue()
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
    set(_file "$<TARGET_FILE:${target}>")
  elseif(_type STREQUAL "OBJECT_LIBRARY"
         OR (_type STREQUAL "EXECUTABLE" AND NOT target IN_LIST _class_check_tests))
    set(_file "-")
  else()
    continue()
  endif()
  string(APPEND _class_check_list
         "${target}\t${_type}\t${_file}\t$<JOIN:$<FILTER:$<TARGET_OBJECTS:${target}>,INCLUDE,\\.o$>,\t>\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/class-names.list CONTENT "${_class_check_list}")

find_program(TESSALY_READELF NAMES readelf REQUIRED)
find_program(TESSALY_CXXFILT NAMES c++filt REQUIRED)
add_test(NAME class_names
         COMMAND ${PROJECT_SOURCE_DIR}/cmake/ClassNameCheck.sh ${CMAKE_NM} ${TESSALY_READELF}
                 ${TESSALY_CXXFILT} ${PROJECT_BINARY_DIR}/class-names.list)
