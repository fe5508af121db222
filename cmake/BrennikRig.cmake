# Test rigs: each deliverable beside the test body, as "tarvex.dll" and as the
# numbered copies that deliverable loads, the way a user installs them.
foreach(n IN LISTS BRENNIK_WORKER_COUNTS)
  set(dir ${BRENNIK_RIG_DIR}/w${n})
  set(copies)
  foreach(k RANGE 2 ${n})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
         $<TARGET_FILE:tarvex> ${dir}/tarvex-${k}.dll)
  endforeach()
  add_custom_target(rig_w${n} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:brennik_w${n}> ${dir}/Brennik.auf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tarvex> ${dir}/tarvex.dll
    ${copies}
    DEPENDS brennik_w${n} tarvex
    COMMENT "Rig for the ${n}-worker deliverable")
endforeach()
