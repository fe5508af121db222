# The benchmark's figures in docs/benchmark.md and in the README are those of
# the reports committed beside them, as the runs printed them: every cell of
# their tables but the first (the row's label) must stand in one of the
# reports as written there, a whole figure (thousands separators aside). A figure typed by
# hand, or left from an earlier run, fails.
set(reports "")
foreach(name bench-report.txt bench-report-5-runs.txt bench-scaling-9-runs.txt)
  file(READ "${SOURCE_DIR}/docs/${name}" text)
  string(APPEND reports "${text}\n")
endforeach()

# The table rows of `file` between the lines `from` and `to`.
function(check_tables file from to)
  # A semicolon would split a line in two: CMake's lists are made of them.
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(inside FALSE)
  set(cells 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL "${from}")
      set(inside TRUE)
    elseif(inside AND line STREQUAL "${to}")
      break()
    elseif(inside AND line MATCHES "^\\|" AND NOT line MATCHES "^\\|[-| ]*$"
           AND NOT line MATCHES "^\\| *\\|")
      string(REGEX REPLACE "^\\|[^|]*\\|" "" figures "${line}")
      string(REPLACE "|" ";" figures "${figures}")
      foreach(figure IN LISTS figures)
        string(STRIP "${figure}" figure)
        string(REPLACE "," "" figure "${figure}")
        if(figure STREQUAL "")
          continue()
        endif()
        math(EXPR cells "${cells} + 1")
        # As a whole: 1.00 must not pass for 1.004.
        string(REGEX REPLACE "([.()+])" "\\\\\\1" pattern "${figure}")
        string(REGEX MATCH "[ \n]${pattern}[ \n]" found "${reports}")
        if(found STREQUAL "")
          message(FATAL_ERROR "${file}: \"${figure}\" (row: ${line}) is in no report under docs/")
        endif()
      endforeach()
    endif()
  endforeach()
  if(cells EQUAL 0)
    message(FATAL_ERROR "${file}: no table between \"${from}\" and \"${to}\"")
  endif()
  message(STATUS "${file}: ${cells} figures, each in a report")
endfunction()

check_tables(docs/benchmark.md "### As measured here" "#### What the goals show")
check_tables(README.md "## The benchmark" "## Layout")
message(STATUS "figures_from_reports: every figure as a run printed it")
