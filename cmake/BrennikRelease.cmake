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
             ${PROJECT_SOURCE_DIR}/cmake/BrennikGuideParts.cmake)

# The guides' plain text is made by tools/guide_text, a program for the machine
# that builds (the archives are made by every build, also where Wine cannot
# run), built with that machine's own C++ compiler as a project of its own.
find_program(BRENNIK_HOST_CXX NAMES c++ g++ clang++
             DOC "C++ compiler for this machine, for tools/guide_text")
if(NOT BRENNIK_HOST_CXX)
  message(FATAL_ERROR "The guides' text for the release archives is made by a program built for "
                      "this machine (tools/guide_text): install a C++ compiler (Debian: g++)")
endif()
set(BRENNIK_GUIDE_TEXT_DIR ${CMAKE_BINARY_DIR}/guide-text)
set(BRENNIK_GUIDE_TEXT ${BRENNIK_GUIDE_TEXT_DIR}/guide_text)
set(BRENNIK_GUIDE_TEXT_TEST ${BRENNIK_GUIDE_TEXT_DIR}/guide_text_test)
include(ExternalProject)
ExternalProject_Add(guide_text_tool
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/guide_text
  BINARY_DIR ${BRENNIK_GUIDE_TEXT_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${BRENNIK_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${BRENNIK_GUIDE_TEXT} ${BRENNIK_GUIDE_TEXT_TEST})

# brennik_release_text(<source> <target> [BOM] [CONFIGURE]) writes <target> at
# configure time in the form it ships in (see cmake/BrennikReleaseText.cmake),
# and only when its content changes, so the archives are remade only when
# something in them changed.
function(brennik_release_text source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  brennik_release_text_content(${source} text ${ARGN})
  # Written beside the target and copied only when different, so that an
  # unchanged file keeps its time stamp.
  file(WRITE ${target}.new "${text}")
  file(COPY_FILE ${target}.new ${target} ONLY_IF_DIFFERENT)
  file(REMOVE ${target}.new)
endfunction()

# brennik_guide_text(<source> <ja|en> <target>): the guide's Markdown with its
# parts for this build, written at configure time beside the release folder,
# and the rule that makes <target>, its plain text, from it with guide_text.
set(BRENNIK_GUIDE_TEXTS)
function(brennik_guide_text source lang target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  brennik_guide_markdown(${source} ${lang} ${BRENNIK_TEST_BUILD} markdown)
  get_filename_component(name ${target} NAME_WLE)
  set(written ${BRENNIK_RELEASE_DIR}/markdown/${name}.md)
  file(WRITE ${written}.new "${markdown}")
  file(COPY_FILE ${written}.new ${written} ONLY_IF_DIFFERENT)
  file(REMOVE ${written}.new)
  add_custom_command(OUTPUT ${target}
    COMMAND ${BRENNIK_GUIDE_TEXT} ${written} ${target}
    DEPENDS ${written} ${BRENNIK_GUIDE_TEXT} guide_text_tool
    COMMENT "Plain text of ${name}"
    VERBATIM)
  set(BRENNIK_GUIDE_TEXTS ${BRENNIK_GUIDE_TEXTS} ${target} PARENT_SCOPE)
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
file(MAKE_DIRECTORY ${common})
brennik_guide_text(${PROJECT_SOURCE_DIR}/docs/guide-ja.md ja ${common}/guide-ja.txt)
brennik_guide_text(${PROJECT_SOURCE_DIR}/docs/guide-en.md en ${common}/guide-en.txt)
# Beside the archives, for choosing one before downloading: which build by the
# number of logical processors, what each archive holds and the memory each
# build takes.
set(BRENNIK_CHOICE_TEXT ${BRENNIK_RELEASE_DIR}/${BRENNIK_RELEASE_STEM}-choose.txt)
brennik_guide_text(${PROJECT_SOURCE_DIR}/release/choose.md ja ${BRENNIK_CHOICE_TEXT})
brennik_release_text(${PROJECT_SOURCE_DIR}/LICENSE ${common}/LICENSE.txt)
# The picture of the real error box that the guides show, made by
# tools/error-box-picture.sh and committed, so that the build needs no display.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/error-box.png)
file(COPY_FILE ${PROJECT_SOURCE_DIR}/docs/error-box.png ${common}/error-box.png ONLY_IF_DIFFERENT)
set(BRENNIK_RELEASE_COMMON_FILES guide-ja.txt guide-en.txt error-box.png LICENSE.txt)

# The install helper is the one file that differs between the archives besides
# Brennik.auf: the build writes the archive's worker count into it, so the user
# never has to type it, and with it what every archive shares: whether this is a
# test build, every build's worker count (it names the build that suits a
# computer with fewer processors) and the largest of them (an uninstall removes
# the copies of any build), and the files an archive holds besides the plug-in
# and the helper (by them the helper knows a folder unpacked from an archive).
# It is kept in its own directory per worker count.
list(JOIN BRENNIK_RELEASE_COMMON_FILES " " BRENNIK_ARCHIVE_FILES)
list(JOIN BRENNIK_WORKER_COUNTS " " BRENNIK_BUILD_COUNTS)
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
add_custom_target(release ALL DEPENDS ${archives} ${BRENNIK_CHOICE_TEXT})

# Archives of an earlier configuration (another body, another version) would
# stand beside the new ones looking just as current: they go.
file(GLOB earlier ${BRENNIK_RELEASE_DIR}/*.zip ${BRENNIK_RELEASE_DIR}/*-choose.txt)
foreach(old IN LISTS earlier)
  if(NOT old IN_LIST archives AND NOT old STREQUAL
     "${BRENNIK_RELEASE_DIR}/${BRENNIK_RELEASE_STEM}-choose.txt")
    file(REMOVE ${old})
  endif()
endforeach()
