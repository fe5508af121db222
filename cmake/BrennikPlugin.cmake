# One source tree, one deliverable per WorkerCount. The plug-in's code except its
# module entry is an object library, so unit tests can link the same objects.
file(GLOB BRENNIK_CORE_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/shell/*.cpp ${PROJECT_SOURCE_DIR}/proxy/*.cpp
     ${PROJECT_SOURCE_DIR}/workers/*.cpp ${PROJECT_SOURCE_DIR}/parallel/*.cpp)
list(REMOVE_ITEM BRENNIK_CORE_SOURCES ${PROJECT_SOURCE_DIR}/shell/module_entry.cpp)

function(brennik_add_deliverable n)
  set(core brennik_core_w${n})
  add_library(${core} OBJECT ${BRENNIK_CORE_SOURCES})
  brennik_target_defaults(${core})
  target_include_directories(${core} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${core} PUBLIC shlwapi user32)
  target_compile_definitions(${core} PUBLIC
    BRENNIK_WORKER_COUNT=${n}
    BRENNIK_BODY_NAME_TEXT="${BRENNIK_BODY_NAME_TEXT}"
    BRENNIK_BODY_SECOND_TEXT="${BRENNIK_BODY_SECOND_TEXT}")

  set(plugin brennik_w${n})
  add_library(${plugin} SHARED ${PROJECT_SOURCE_DIR}/shell/module_entry.cpp
                               ${PROJECT_SOURCE_DIR}/shell/brennik.def)
  brennik_target_defaults(${plugin})
  target_link_libraries(${plugin} PRIVATE ${core})
  set_target_properties(${plugin} PROPERTIES
    PREFIX "" OUTPUT_NAME "Brennik" SUFFIX ".auf"
    RUNTIME_OUTPUT_DIRECTORY ${BRENNIK_DELIVERABLES_DIR}/brennik-w${n}
    LIBRARY_OUTPUT_DIRECTORY ${BRENNIK_DELIVERABLES_DIR}/brennik-w${n})
  brennik_add_version_resource(${plugin} ${n})
endfunction()
