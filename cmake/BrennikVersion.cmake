# Version resources of the deliverables. windres gets none of the C++ warning or
# charset options, so each resource is compiled in an object library of its own
# and linked into its deliverable from there.
enable_language(RC)

set(BRENNIK_COPYRIGHT_YEAR 2026)

# The description is the one text that differs between the builds: it names the
# worker count, which is what a user has to pick by.
function(brennik_version_description n out)
  set(${out} "Brennik: runs the filter body on ${n} frames at once (${n} workers)" PARENT_SCOPE)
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
