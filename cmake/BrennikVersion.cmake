# Version resources of the deliverables. windres gets none of the C++ warning or
# charset options, so each resource is compiled in an object library of its own
# and linked into its deliverable from there.
enable_language(RC)
# The scripts are UTF-8, so a body's name in Japanese comes out right.
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")

set(BRENNIK_COPYRIGHT_YEAR 2026)

# The description is what a user picks a build by: it names the body the build
# is made for (or says that it is a test build) and the worker count. It is
# written for a resource script: a backslash doubled, a quote written twice.
function(brennik_version_description n out)
  set(what "runs the filter body on ${n} frames at once (${n} workers)")
  if(BRENNIK_TEST_BUILD)
    set(text "Brennik TEST BUILD, for the test body only, not for a real tarvex.dll: ${what}")
  else()
    set(text "Brennik for ${BRENNIK_BODY_NAME_TEXT} (${BRENNIK_BODY_SECOND_TEXT}): ${what}")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# brennik_add_version_resource(<target> <n>): gives <target>, the deliverable
# with <n> workers, its version resource.
function(brennik_add_version_resource target n)
  brennik_version_description(${n} BRENNIK_VERSION_DESCRIPTION)
  set(rc ${CMAKE_BINARY_DIR}/generated/version-w${n}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/shell/version.rc.in ${rc} @ONLY)
  set(resource ${target}_version)
  add_library(${resource} OBJECT ${rc})
  target_link_libraries(${target} PRIVATE ${resource})
endfunction()
