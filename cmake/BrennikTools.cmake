# The demo and the benchmark: commands that play clips through the test body
# alone and through each deliverable in the stand-in host.
# Both run every deliverable's rig; building them builds the rigs.
set(BRENNIK_MEASURED_RIGS)
foreach(n IN LISTS BRENNIK_WORKER_COUNTS)
  list(APPEND BRENNIK_MEASURED_RIGS rig_w${n})
endforeach()
add_subdirectory(${PROJECT_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
add_subdirectory(${PROJECT_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/demo)
