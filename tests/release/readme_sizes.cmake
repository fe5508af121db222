# The README states each deliverable's size in bytes as the build makes it:
# a row "| `brennik-w<n>` | <bytes, with thousands separators> |" for every
# worker count. A size left from an earlier build, or a count without a row,
# fails; after a change to the plug-in the README's table is brought in step.
#
# -DREADME=<README.md> -DDELIVERABLES_DIR=<build/deliverables> -DWORKER_COUNTS=<counts parted by commas>
file(READ "${README}" readme)
string(REPLACE "," ";" counts "${WORKER_COUNTS}")
foreach(n IN LISTS counts)
  file(SIZE "${DELIVERABLES_DIR}/brennik-w${n}/Brennik.auf" bytes)
  set(grouped "${bytes}")
  while(grouped MATCHES "^([0-9]+)([0-9][0-9][0-9])(.*)$")
    set(grouped "${CMAKE_MATCH_1},${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
  endwhile()
  set(row "| `brennik-w${n}` | ${grouped} |")
  string(FIND "${readme}" "${row}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md has no row \"${row}\": brennik-w${n} is ${bytes} bytes as built")
  endif()
  message(STATUS "brennik-w${n}: ${grouped} bytes, as the README says")
endforeach()
message(STATUS "readme_sizes: every deliverable's size as built")
