# Release archives, one per deliverable, made with every build (target
# `release`): build/release/<stem>-w<n>.zip, each holding one folder
# <stem>-w<n>/ with the plug-in, the install helper, the user guides with the
# picture of the error box, and the licence. The stem names the body the build is made for
# (Brennik-<version>-for-<body>), or says that it is a test build
# (Brennik-<version>-TEST-BUILD); see cmake/BrennikBodyName.cmake.
set(BRENNIK_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(BRENNIK_RELEASE_COMMON_DIR ${BRENNIK_RELEASE_DIR}/common)

include(${PROJECT_SOURCE_DIR}/cmake/BrennikReleaseText.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/BrennikGuideParts.cmake
             ${PROJECT_SOURCE_DIR}/cmake/BrennikGuideText.cmake)

# brennik_release_text(<source> <target> [BOM] [CONFIGURE]) writes <target> at
# configure time in the form it ships in (see cmake/BrennikReleaseText.cmake:
# CRLF line ends, the guides as .txt with a byte order mark, which open on a
# double click), and only when its content changes, so the archives are remade
# only when something in them changed.
function(brennik_release_text source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  brennik_release_text_content(${source} text ${ARGN} TEST_BUILD ${BRENNIK_TEST_BUILD})
  # Written beside the target and copied only when different, so that an
  # unchanged file keeps its time stamp.
  file(WRITE ${target}.new "${text}")
  file(COPY_FILE ${target}.new ${target} ONLY_IF_DIFFERENT)
  file(REMOVE ${target}.new)
endfunction()

# Where users send reports, as the project publishes it. The guides and the
# choice text name it; empty, they say "where you downloaded Brennik from".
set(BRENNIK_REPORT_PLACE_DEFAULT "")
set(BRENNIK_REPORT_PLACE "${BRENNIK_REPORT_PLACE_DEFAULT}" CACHE STRING
    "Where users report problems (a web address, say); empty: where they downloaded Brennik")

# What the guides' parts are written from (cmake/BrennikGuideParts.cmake).
set(BRENNIK_GUIDE_VERSION ${PROJECT_VERSION})
set(BRENNIK_GUIDE_COUNTS ${BRENNIK_WORKER_COUNTS})
set(BRENNIK_GUIDE_STEM ${BRENNIK_RELEASE_STEM})
set(BRENNIK_GUIDE_NAME "${BRENNIK_BODY_NAME_TEXT}")
set(BRENNIK_GUIDE_SECOND "${BRENNIK_BODY_SECOND_TEXT}")
set(BRENNIK_GUIDE_REPORT_PLACE "${BRENNIK_REPORT_PLACE}")

set(common ${BRENNIK_RELEASE_COMMON_DIR})
brennik_release_text(${PROJECT_SOURCE_DIR}/docs/guide-ja.md ${common}/guide-ja.txt BOM GUIDE ja)
brennik_release_text(${PROJECT_SOURCE_DIR}/docs/guide-en.md ${common}/guide-en.txt BOM GUIDE en)
# Beside the archives, for choosing one before downloading: which build by the
# number of logical processors, and what each archive holds.
brennik_release_text(${PROJECT_SOURCE_DIR}/release/choose.md
                     ${BRENNIK_RELEASE_DIR}/${BRENNIK_RELEASE_STEM}-choose.txt BOM GUIDE ja)
brennik_release_text(${PROJECT_SOURCE_DIR}/LICENSE ${common}/LICENSE.txt)
# The picture of the real error box that the guides show, made by
# tools/error-box-picture.sh and committed, so that the build needs no display.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/error-box.png)
file(COPY_FILE ${PROJECT_SOURCE_DIR}/docs/error-box.png ${common}/error-box.png ONLY_IF_DIFFERENT)
set(BRENNIK_RELEASE_COMMON_FILES guide-ja.txt guide-en.txt error-box.png LICENSE.txt)

# The install helper is the one file that differs between the archives besides
# Brennik.auf: the build writes the archive's worker count into it, so the user
# never has to type it, and with it what every archive shares: whether this is a
# test build, the largest worker count of all builds (an uninstall removes the
# copies of any build) and the files an archive holds besides the plug-in and
# the helper (by them the helper knows a folder unpacked from an archive). It is
# kept in its own directory per worker count.
list(JOIN BRENNIK_RELEASE_COMMON_FILES " " BRENNIK_ARCHIVE_FILES)
set(BRENNIK_MOST_WORKERS 0)
foreach(n IN LISTS BRENNIK_WORKER_COUNTS)
  if(n GREATER BRENNIK_MOST_WORKERS)
    set(BRENNIK_MOST_WORKERS ${n})
  endif()
endforeach()
foreach(BRENNIK_WORKERS IN LISTS BRENNIK_WORKER_COUNTS)
  brennik_release_text(${PROJECT_SOURCE_DIR}/release/install-copies.cmd
                       ${BRENNIK_RELEASE_DIR}/w${BRENNIK_WORKERS}/install-copies.cmd CONFIGURE)
endforeach()

# The custom commands run in the staging directory, so it must exist first.
set(stage ${BRENNIK_RELEASE_DIR}/stage)
file(MAKE_DIRECTORY ${stage})
set(archives)
foreach(n IN LISTS BRENNIK_WORKER_COUNTS)
  set(name ${BRENNIK_RELEASE_STEM}-w${n})
  set(archive ${BRENNIK_RELEASE_DIR}/${name}.zip)
  set(entries ${name}/Brennik.auf)
  set(helper ${BRENNIK_RELEASE_DIR}/w${n}/install-copies.cmd)
  set(copies COMMAND ${CMAKE_COMMAND} -E copy ${helper} ${stage}/${name}/install-copies.cmd)
  list(APPEND entries ${name}/install-copies.cmd)
  set(inputs ${helper})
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

# Archives of an earlier configuration (another body, another version) would
# stand beside the new ones looking just as current: they go.
file(GLOB earlier ${BRENNIK_RELEASE_DIR}/*.zip ${BRENNIK_RELEASE_DIR}/*-choose.txt)
foreach(old IN LISTS earlier)
  if(NOT old IN_LIST archives AND NOT old STREQUAL
     "${BRENNIK_RELEASE_DIR}/${BRENNIK_RELEASE_STEM}-choose.txt")
    file(REMOVE ${old})
  endif()
endforeach()
