# One source tree, one deliverable per WorkerCount. The plug-in's code except its
# module entry is an object library, so unit tests can link the same objects.
#
# The plug-in's code uses nothing of the C++ run time's library: no exceptions,
# no type information, no allocating new. Built so, it links none of that
# library's code, and with it none of the pthread emulation the run time's
# exception support stands on: the deliverable imports only what Brennik's own
# code calls, and a load and free leaves nothing behind. The one compiler of
# the build serves for both; the pinned import lists of the shell tests show
# at once if anything brings the run time back.
set(BRENNIK_LEAN_OPTIONS -fno-exceptions -fno-rtti)
# The folders, from the base layer up (README.md, "Layers"); each may use only
# the folders listed before it.
set(BRENNIK_LAYERS base workers proxy parallel lifecycle shell)
set(BRENNIK_CORE_SOURCES)
foreach(layer IN LISTS BRENNIK_LAYERS)
  file(GLOB layer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
  list(APPEND BRENNIK_CORE_SOURCES ${layer_sources})
endforeach()
list(REMOVE_ITEM BRENNIK_CORE_SOURCES ${PROJECT_SOURCE_DIR}/shell/module_entry.cpp)
# The forwarders pass on exactly their own number of words in every build. The
# optimiser would make tail jumps of them, which hand on whatever the caller
# pushed: a wrong count would then show only in an unoptimised build, and the
# tests of the deliverables as built would not see it.
set_source_files_properties(${PROJECT_SOURCE_DIR}/proxy/host_forwarders.cpp PROPERTIES
                            COMPILE_OPTIONS -fno-optimize-sibling-calls)

function(brennik_add_deliverable n)
  set(core brennik_core_w${n})
  add_library(${core} OBJECT ${BRENNIK_CORE_SOURCES})
  brennik_target_defaults(${core})
  target_compile_options(${core} PRIVATE ${BRENNIK_LEAN_OPTIONS})
  target_include_directories(${core} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${core} PUBLIC shlwapi user32)
  brennik_c_text("${BRENNIK_BODY_NAME_TEXT}" name)
  brennik_c_text("${BRENNIK_BODY_SECOND_TEXT}" second)
  target_compile_definitions(${core} PUBLIC
    BRENNIK_WORKER_COUNT=${n}
    BRENNIK_BODY_NAME_TEXT="${name}"
    BRENNIK_BODY_SECOND_TEXT="${second}")

  set(plugin brennik_w${n})
  add_library(${plugin} SHARED ${PROJECT_SOURCE_DIR}/shell/module_entry.cpp
                               ${PROJECT_SOURCE_DIR}/shell/brennik.def)
  brennik_target_defaults(${plugin})
  target_compile_options(${plugin} PRIVATE ${BRENNIK_LEAN_OPTIONS})
  target_link_libraries(${plugin} PRIVATE ${core})
  set_target_properties(${plugin} PROPERTIES
    PREFIX "" OUTPUT_NAME "Brennik" SUFFIX ".auf"
    RUNTIME_OUTPUT_DIRECTORY ${BRENNIK_DELIVERABLES_DIR}/brennik-w${n}
    LIBRARY_OUTPUT_DIRECTORY ${BRENNIK_DELIVERABLES_DIR}/brennik-w${n})
  brennik_add_version_resource(${plugin} ${n})

  # What ships is stripped: the symbols and debug sections of the static run
  # times are most of the linked file and none of its function. The linked file
  # as it was stays in build/unstripped/brennik-w<n>/ for a debugger.
  set(unstripped ${BRENNIK_UNSTRIPPED_DIR}/brennik-w${n})
  add_custom_command(TARGET ${plugin} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${unstripped}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${plugin}> ${unstripped}/Brennik.auf
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${plugin}>
    VERBATIM)
endfunction()
