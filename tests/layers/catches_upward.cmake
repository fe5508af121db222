# Shows that check_layers.cmake fails where it must: on a scratch tree of two
# layers, an include from the lower layer into the upper one and two units of
# one folder that include each other must each be reported; the same tree
# without them must pass.
#   cmake -DSCRATCH=<dir> -DCHECK=<check_layers.cmake> -P catches_upward.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH})

function(run_check expect_ok needle)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH} -DLAYERS=low,high
                          -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "catches_upward: a sound tree was rejected:\n${err}")
  endif()
  if(NOT expect_ok AND result EQUAL 0)
    message(FATAL_ERROR "catches_upward: the check passed a tree with ${needle}")
  endif()
  if(NOT expect_ok AND NOT err MATCHES "${needle}")
    message(FATAL_ERROR "catches_upward: the report does not name ${needle}:\n${err}")
  endif()
endfunction()

file(WRITE ${SCRATCH}/low/a.h "#pragma once\n")
file(WRITE ${SCRATCH}/low/a.cpp "#include \"low/a.h\"\n")
file(WRITE ${SCRATCH}/high/b.h "#pragma once\n#include \"low/a.h\"\n")
file(WRITE ${SCRATCH}/high/b.cpp "#include \"high/b.h\"\n#include \"high/c.h\"\n")
file(WRITE ${SCRATCH}/high/c.h "#pragma once\n")
file(WRITE ${SCRATCH}/high/c.cpp "#include \"high/c.h\"\n")
run_check(TRUE "")

file(WRITE ${SCRATCH}/low/a.cpp "#include \"low/a.h\"\n#include \"high/b.h\"\n")
run_check(FALSE "low/a.cpp includes high/b.h")
file(WRITE ${SCRATCH}/low/a.cpp "#include \"low/a.h\"\n")

file(WRITE ${SCRATCH}/high/c.cpp "#include \"high/c.h\"\n#include \"high/b.h\"\n")
run_check(FALSE "high/b and high/c include each other")

file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "catches_upward: both wrong includes reported")
