# Release archives, one per deliverable, made with every build (target
# `release`): build/release/Brennik-<version>-w<n>.zip, each holding one folder
# Brennik-<version>-w<n>/ with the plug-in, the install helper, the user guides
# and the licence.
set(BRENNIK_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(BRENNIK_RELEASE_COMMON_DIR ${BRENNIK_RELEASE_DIR}/common)

# The files every archive holds besides Brennik.auf, in the form they ship in:
# CRLF line ends, because the users are on Windows and cmd.exe reads a batch
# file with bare LF line ends unreliably; the guides with a UTF-8 byte order
# mark, so that older text editors on a Japanese system do not take them for
# Shift-JIS, and as .txt, which opens on a double click.
#
# brennik_release_text(<source> <name> [BOM]) writes <name> into the common
# directory at configure time, and only when its content changes, so the
# archives are remade only when something in them changed.
function(brennik_release_text source name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BOM" "" "")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  # file(READ) drops CR characters: every line end comes back as a bare LF.
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  if(arg_BOM)
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
  endif()
  set(target ${BRENNIK_RELEASE_COMMON_DIR}/${name})
  # Written beside the target and copied only when different, so that an
  # unchanged file keeps its time stamp.
  file(WRITE ${target}.new "${text}")
  file(COPY_FILE ${target}.new ${target} ONLY_IF_DIFFERENT)
  file(REMOVE ${target}.new)
endfunction()

brennik_release_text(${PROJECT_SOURCE_DIR}/release/install-copies.cmd install-copies.cmd)
brennik_release_text(${PROJECT_SOURCE_DIR}/docs/guide-ja.md guide-ja.txt BOM)
brennik_release_text(${PROJECT_SOURCE_DIR}/docs/guide-en.md guide-en.txt BOM)
brennik_release_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
set(BRENNIK_RELEASE_COMMON_FILES install-copies.cmd guide-ja.txt guide-en.txt LICENSE.txt)

# The custom commands run in the staging directory, so it must exist first.
set(stage ${BRENNIK_RELEASE_DIR}/stage)
file(MAKE_DIRECTORY ${stage})
set(archives)
foreach(n IN LISTS BRENNIK_WORKER_COUNTS)
  set(name Brennik-${PROJECT_VERSION}-w${n})
  set(archive ${BRENNIK_RELEASE_DIR}/${name}.zip)
  set(copies)
  set(entries ${name}/Brennik.auf)
  set(inputs)
  foreach(file IN LISTS BRENNIK_RELEASE_COMMON_FILES)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${BRENNIK_RELEASE_COMMON_DIR}/${file}
                               ${stage}/${name}/${file})
    list(APPEND entries ${name}/${file})
    list(APPEND inputs ${BRENNIK_RELEASE_COMMON_DIR}/${file})
  endforeach()
  # The folder is made afresh, so nothing left from an earlier layout slips in.
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:brennik_w${n}> ${stage}/${name}/Brennik.auf
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip -- ${entries}
    WORKING_DIRECTORY ${stage}
    DEPENDS brennik_w${n} ${inputs}
    COMMENT "Release archive ${name}.zip"
    VERBATIM)
  list(APPEND archives ${archive})
endforeach()
add_custom_target(release ALL DEPENDS ${archives})
