# Runs ombrix-batch on copies of the example programs in WORK, with settings
# and data folders of its own, and checks the NC text against GOLDEN; then
# --save, the usage errors and files it must refuse without changing them.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB _inputs ${EXAMPLES}/*.cnc ${EXAMPLES}/m_standard.pp?)
file(COPY ${_inputs} DESTINATION ${WORK})
set(ENV{TESSALY_SETTINGS_DIR} ${WORK}/settings)
set(ENV{TESSALY_DATA_DIR} ${WORK}/data)

function(run_batch expected)
  execute_process(COMMAND ${BATCH} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "ombrix-batch ${ARGN}: exit status ${rc}, expected ${expected}\n${out}${err}")
  endif()
  if(expected EQUAL 0)
    return()
  endif()
  if(err STREQUAL "")
    message(FATAL_ERROR "ombrix-batch ${ARGN}: failed without a message")
  endif()
endfunction()

function(expect_same_file actual golden)
  file(READ ${actual} a)
  file(READ ${golden} g)
  if(NOT a STREQUAL g)
    message(FATAL_ERROR "${actual} differs from ${golden}:\n${a}")
  endif()
endfunction()

foreach(name bracket plate)
  run_batch(0 ${WORK}/${name}.cnc)
  expect_same_file(${WORK}/${name}.pun ${GOLDEN}/${name}.pun)
  if(NOT EXISTS ${WORK}/${name}.cldata)
    message(FATAL_ERROR "no CL data file beside ${name}.cnc")
  endif()
endforeach()

# --save stores the program with its NC file; it opens and posts the same.
file(READ ${WORK}/bracket.cnc before HEX)
run_batch(0 --save ${WORK}/bracket.cnc)
file(READ ${WORK}/bracket.cnc after HEX)
if(before STREQUAL after)
  message(FATAL_ERROR "--save left the program as it was")
endif()
file(REMOVE ${WORK}/bracket.pun)
run_batch(0 ${WORK}/bracket.cnc)
expect_same_file(${WORK}/bracket.pun ${GOLDEN}/bracket.pun)

# Wrong command lines.
run_batch(2)
run_batch(2 --frobnicate ${WORK}/bracket.cnc)
run_batch(2 --post)
run_batch(2 ${WORK}/bracket.cnc ${WORK}/plate.cnc)

# A missing program, a broken one (left as it was), a missing post-processor
# (the NC file of the last good run stays).
run_batch(1 ${WORK}/missing.cnc)
file(WRITE ${WORK}/broken.cnc "not a program")
run_batch(1 --save ${WORK}/broken.cnc)
file(READ ${WORK}/broken.cnc broken)
if(NOT broken STREQUAL "not a program")
  message(FATAL_ERROR "the broken program changed")
endif()
run_batch(1 --post nowhere ${WORK}/bracket.cnc)
expect_same_file(${WORK}/bracket.pun ${GOLDEN}/bracket.pun)
