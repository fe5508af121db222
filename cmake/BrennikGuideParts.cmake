# The parts of the guides (and of the choice text beside the archives) that the
# build writes: what depends on the worker counts, on the body a build is made
# for and on where reports go. In a guide's Markdown a part stands between
# "<!-- part NAME -->" and "<!-- /part -->" on lines of their own, which a web
# page does not show; "<!-- part NAME en -->" names the language of a part in a
# text of two languages. Functions only, so that the build, the archive check and
# the check of the repository's Markdown (cmake -P) write the same parts.
#
# brennik_guide_expand(<markdown> <ja|en> <web|test|body> <out>) replaces every
# part's lines by the part as written for:
#   web   the repository's Markdown, read on its own: no body named;
#   test  a test build's archive;
#   body  the archive of a build for a real body.
# It reads these variables of its caller:
#   BRENNIK_GUIDE_VERSION        the project's version
#   BRENNIK_GUIDE_COUNTS         every build's worker count (BRENNIK_WORKER_COUNTS)
#   BRENNIK_GUIDE_STEM           the archives' names without "-w<n>.zip" (test, body)
#   BRENNIK_GUIDE_NAME, BRENNIK_GUIDE_SECOND   the body's two texts (test, body)
#   BRENNIK_GUIDE_REPORT_PLACE   where reports go; empty: where Brennik was downloaded
include_guard(GLOBAL)

# The build a user who does not know takes: the most workers up to this many.
# Four logical processors are what most computers have today, and every
# further worker costs memory in the host's 32-bit address space.
set(BRENNIK_GUIDE_DEFAULT_UP_TO 4)

function(brennik_guide_sorted_counts out)
  set(counts ${BRENNIK_GUIDE_COUNTS})
  list(SORT counts COMPARE NATURAL)
  set(${out} ${counts} PARENT_SCOPE)
endfunction()

function(brennik_guide_default_workers out)
  brennik_guide_sorted_counts(counts)
  list(GET counts 0 chosen)
  foreach(n IN LISTS counts)
    if(n LESS_EQUAL BRENNIK_GUIDE_DEFAULT_UP_TO)
      set(chosen ${n})
    endif()
  endforeach()
  set(${out} ${chosen} PARENT_SCOPE)
endfunction()

# "tarvex-2.dll" up to "tarvex-<n>.dll" in words.
function(brennik_guide_copies lang n out)
  if(lang STREQUAL "ja")
    set(and_ " と ")
    set(to " ～ ")
  else()
    set(and_ " and ")
    set(to " to ")
  endif()
  if(n EQUAL 2)
    set(text "tarvex-2.dll")
  elseif(n EQUAL 3)
    set(text "tarvex-2.dll${and_}tarvex-3.dll")
  else()
    set(text "tarvex-2.dll${to}tarvex-${n}.dll")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# <bytes> in MiB with one decimal, or as a whole number when <whole>.
function(brennik_guide_mib bytes whole out)
  if(whole)
    math(EXPR mib "(${bytes} + 524288) / 1048576")
  else()
    math(EXPR tenths "(${bytes} * 10 + 524288) / 1048576")
    math(EXPR int "${tenths} / 10")
    math(EXPR frac "${tenths} % 10")
    set(mib "${int}.${frac}")
  endif()
  set(${out} "${mib}" PARENT_SCOPE)
endfunction()

# 12627968 as "12,627,968".
function(brennik_guide_grouped number out)
  set(text "")
  while(number GREATER_EQUAL 1000)
    math(EXPR group "${number} % 1000")
    math(EXPR number "${number} / 1000")
    string(LENGTH "${group}" length)
    if(length LESS 3)
      math(EXPR zeros "3 - ${length}")
      string(REPEAT "0" ${zeros} pad)
      set(group "${pad}${group}")
    endif()
    set(text ",${group}${text}")
  endwhile()
  set(${out} "${number}${text}" PARENT_SCOPE)
endfunction()

# One frame buffer for a largest image of <width> x <height> with <pixel>
# bytes per pixel: (height + 8) rows of width x pixel bytes, in whole pages.
function(brennik_guide_buffer width height pixel out)
  math(EXPR bytes "(${height} + 8) * ${width} * ${pixel}")
  math(EXPR bytes "(${bytes} + 4095) / 4096 * 4096")
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

set(BRENNIK_GUIDE_SIZES "1920 1088" "2560 1440" "3840 2160" "4096 2304")

function(brennik_guide_part name lang mode out)
  brennik_guide_sorted_counts(counts)
  brennik_guide_default_workers(default)
  if(mode STREQUAL "web")
    set(stem "Brennik-${BRENNIK_GUIDE_VERSION}-for-…")
  else()
    set(stem "${BRENNIK_GUIDE_STEM}")
  endif()
  set(text "")
  if(name STREQUAL "first-screen")
    if(lang STREQUAL "ja")
      if(mode STREQUAL "test")
        string(APPEND text
          "**これはテスト用のビルド（TEST BUILD）です。**\n"
          "Brennik のテストに使う本体専用で、配布されているフィルタ本体とは一緒に使えません。\n\n"
          "- 本体の名前: ${BRENNIK_GUIDE_NAME}（テスト用の本体）\n"
          "- 本体の版を示す文字列: ${BRENNIK_GUIDE_SECOND}\n\n"
          "本物の tarvex.dll と一緒にプラグインフォルダに入れると、ホストは起動のたびにエラー 2812 で\n"
          "終了します。お使いの本体用に作られた Brennik を使ってください。\n")
      elseif(mode STREQUAL "body")
        string(APPEND text
          "この配布ファイルの Brennik は、次のフィルタ本体（tarvex.dll）専用です。\n\n"
          "- 本体の名前: ${BRENNIK_GUIDE_NAME}\n"
          "- 本体の版を示す文字列: ${BRENNIK_GUIDE_SECOND}\n\n"
          "ほかの本体や、同じ本体の別の版とは一緒に使えません（エラー 2812 または 2828）。\n")
      else()
        string(APPEND text
          "Brennik の各ビルドは、1 つのフィルタ本体（tarvex.dll）の 1 つの版の専用です。\n"
          "配布ファイルの中のこのガイド（guide-ja.txt）では、ここに対象の本体の名前と版が\n"
          "書かれています。ほかの本体とは一緒に使えません（エラー 2812 または 2828）。\n")
      endif()
    else()
      if(mode STREQUAL "test")
        string(APPEND text
          "**This is a TEST BUILD.** It is made for the body Brennik is tested with, and does not\n"
          "work with any filter body that is distributed.\n\n"
          "- name of the body: ${BRENNIK_GUIDE_NAME} (the test body)\n"
          "- version text of the body: ${BRENNIK_GUIDE_SECOND}\n\n"
          "Put into a plug-in folder with a real tarvex.dll, it ends the host with error 2812 at\n"
          "every start. Use the Brennik made for your body.\n")
      elseif(mode STREQUAL "body")
        string(APPEND text
          "The Brennik in this archive is made for this one filter body (tarvex.dll):\n\n"
          "- name of the body: ${BRENNIK_GUIDE_NAME}\n"
          "- version text of the body: ${BRENNIK_GUIDE_SECOND}\n\n"
          "It does not work with any other body, nor with another version of the same body\n"
          "(error 2812 or 2828).\n")
      else()
        string(APPEND text
          "Each Brennik build is made for one version of one filter body (tarvex.dll). In the\n"
          "archive, this guide (guide-en.txt) names that body and its version here. With any other\n"
          "body it stops with error 2812 or 2828.\n")
      endif()
    endif()
  elseif(name STREQUAL "archives")
    if(lang STREQUAL "ja")
      string(APPEND text "| 配布ファイル | ワーカー数 | 必要な本体ファイル |\n|---|---|---|\n")
    else()
      string(APPEND text "| Archive | Workers | Body files needed |\n|---|---|---|\n")
    endif()
    foreach(n IN LISTS counts)
      brennik_guide_copies(${lang} ${n} copies)
      string(APPEND text "| ${stem}-w${n}.zip | ${n} | tarvex.dll, ${copies} |\n")
    endforeach()
  elseif(name STREQUAL "choice")
    list(LENGTH counts how_many)
    math(EXPR last "${how_many} - 1")
    if(lang STREQUAL "ja")
      string(APPEND text "| 論理プロセッサの数 | 選ぶビルド |\n|---|---|\n")
    else()
      string(APPEND text "| Logical processors | Build to take |\n|---|---|\n")
    endif()
    # Fewer processors than the smallest build has workers: the frames of a
    # step then take turns on them, and no build is faster than the body alone.
    list(GET counts 0 fewest)
    math(EXPR below "${fewest} - 1")
    if(below EQUAL 1)
      set(range "1")
    elseif(lang STREQUAL "ja")
      set(range "1 ～ ${below}")
    else()
      set(range "1 to ${below}")
    endif()
    if(lang STREQUAL "ja")
      string(APPEND text "| ${range} | なし（Brennik では速くなりません） |\n")
    else()
      string(APPEND text "| ${range} | none (Brennik makes nothing faster) |\n")
    endif()
    foreach(i RANGE ${last})
      list(GET counts ${i} n)
      if(i LESS last)
        math(EXPR next "${i} + 1")
        list(GET counts ${next} upto)
        math(EXPR upto "${upto} - 1")
        if(upto EQUAL n)
          set(range "${n}")
        elseif(lang STREQUAL "ja")
          set(range "${n} ～ ${upto}")
        else()
          set(range "${n} to ${upto}")
        endif()
      elseif(lang STREQUAL "ja")
        set(range "${n} 以上")
      else()
        set(range "${n} or more")
      endif()
      set(note "")
      if(n EQUAL default)
        if(lang STREQUAL "ja")
          set(note "（迷ったらこれ）")
        else()
          set(note " (when in doubt)")
        endif()
      endif()
      string(APPEND text "| ${range} | w${n}${note} |\n")
    endforeach()
  elseif(name STREQUAL "memory")
    if(lang STREQUAL "ja")
      string(APPEND text "| 最大画像サイズ | 1 画素 | 1 行 | バッファ 1 枚 | キャッシュ 1 フレーム（目安） |\n"
                         "|---|---|---|---|---|\n")
      set(bytes_word " バイト")
    else()
      string(APPEND text "| Maximum image size | Per pixel | Per row | One buffer | One cached frame (estimate) |\n"
                         "|---|---|---|---|---|\n")
      set(bytes_word " bytes")
    endif()
    foreach(size IN LISTS BRENNIK_GUIDE_SIZES)
      string(REPLACE " " ";" size "${size}")
      list(GET size 0 w)
      list(GET size 1 h)
      foreach(pixel 6 4)
        brennik_guide_buffer(${w} ${h} ${pixel} buffer)
        math(EXPR row "${w} * ${pixel}")
        math(EXPR frame "${w} * ${h} * ${pixel}")
        brennik_guide_grouped(${row} row)
        brennik_guide_grouped(${buffer} buffer)
        brennik_guide_mib(${frame} FALSE frame)
        if(lang STREQUAL "ja")
          string(APPEND text "| ${w} × ${h} | ${pixel} バイト | ${row} バイト | ${buffer} バイト | ${frame} MiB |\n")
        else()
          string(APPEND text "| ${w} x ${h} | ${pixel} bytes | ${row} bytes | ${buffer} bytes | ${frame} MiB |\n")
        endif()
      endforeach()
    endforeach()
  elseif(name STREQUAL "memory-builds")
    # Per build: the buffers and the host's cache for a body that asks for no
    # frames of its own, 6 bytes per pixel.
    if(lang STREQUAL "ja")
      string(APPEND text "ビルドごとの合計（1 画素 6 バイト、本体がフレームを求めないとき）:\n\n"
                         "| ビルド | バッファ | キャッシュ |")
    else()
      string(APPEND text "In all, per build (6 bytes per pixel, a body that asks for no frames):\n\n"
                         "| Build | Buffers | Cache |")
    endif()
    foreach(size IN LISTS BRENNIK_GUIDE_SIZES)
      string(REPLACE " " ";" size "${size}")
      list(GET size 0 w)
      list(GET size 1 h)
      if(lang STREQUAL "ja")
        string(APPEND text " ${w} × ${h} |")
      else()
        string(APPEND text " ${w} x ${h} |")
      endif()
    endforeach()
    string(APPEND text "\n|---|---|---|---|---|---|---|\n")
    foreach(n IN LISTS counts)
      # Two buffers for each slot of the window: the frames it may compute
      # ahead (N and half of N more, rounded up) and one slot more
      # (parallel/lookahead_cache.h: SlotsFor).
      math(EXPR buffers "2 * (${n} + (${n} + 1) / 2 + 1)")
      math(EXPR cached "${n} + 4")
      if(lang STREQUAL "ja")
        string(APPEND text "| w${n} | ${buffers} 枚 | ${cached} フレーム |")
      else()
        string(APPEND text "| w${n} | ${buffers} | ${cached} frames |")
      endif()
      foreach(size IN LISTS BRENNIK_GUIDE_SIZES)
        string(REPLACE " " ";" size "${size}")
        list(GET size 0 w)
        list(GET size 1 h)
        brennik_guide_buffer(${w} ${h} 6 buffer)
        math(EXPR total "${buffers} * ${buffer} + ${cached} * ${w} * ${h} * 6")
        brennik_guide_mib(${total} TRUE total)
        string(APPEND text " ${total} MiB |")
      endforeach()
      string(APPEND text "\n")
    endforeach()
  elseif(name STREQUAL "description")
    # Every build's, each with its own worker count: the guide is the same in
    # every archive, and the reader compares it with the file's own.
    if(lang STREQUAL "ja")
      string(APPEND text "ビルドごとに、次のとおりです。\n\n")
    else()
      string(APPEND text "Build by build, it reads:\n\n")
    endif()
    foreach(n IN LISTS counts)
      set(what "runs the filter body on ${n} frames at once (${n} workers)")
      if(mode STREQUAL "test")
        set(line "Brennik TEST BUILD, for the test body only, not for a real tarvex.dll: ${what}")
      elseif(mode STREQUAL "body")
        set(line "Brennik for ${BRENNIK_GUIDE_NAME} (${BRENNIK_GUIDE_SECOND}): ${what}")
      elseif(lang STREQUAL "ja")
        set(line "Brennik for 本体の名前 (本体の版を示す文字列): ${what}")
      else()
        set(line "Brennik for NAME (VERSION TEXT): ${what}")
      endif()
      string(APPEND text "- w${n}: ${line}\n")
    endforeach()
  elseif(name STREQUAL "report-place")
    if(lang STREQUAL "ja")
      if(BRENNIK_GUIDE_REPORT_PLACE STREQUAL "")
        string(APPEND text "報告先: Brennik を入手したところ（ダウンロードしたページに書かれている連絡先）。\n")
      else()
        string(APPEND text "報告先: ${BRENNIK_GUIDE_REPORT_PLACE}\n")
      endif()
    else()
      if(BRENNIK_GUIDE_REPORT_PLACE STREQUAL "")
        string(APPEND text "Where to report: the place you downloaded Brennik from (the contact its page gives).\n")
      else()
        string(APPEND text "Where to report: ${BRENNIK_GUIDE_REPORT_PLACE}\n")
      endif()
    endif()
  else()
    message(FATAL_ERROR "no guide part named ${name}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(brennik_guide_expand markdown lang mode out)
  set(result "")
  set(rest "${markdown}")
  while(TRUE)
    string(FIND "${rest}" "<!-- part " at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(SUBSTRING "${rest}" ${at} -1 rest)
    if(NOT rest MATCHES "^<!-- part ([a-z-]+)( (ja|en))? -->\n")
      message(FATAL_ERROR "a part marker is not on a line of its own: ${before}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(marker_text "${CMAKE_MATCH_0}")
    set(part_lang ${lang})
    if(CMAKE_MATCH_3)
      set(part_lang ${CMAKE_MATCH_3})
    endif()
    string(FIND "${rest}" "<!-- /part -->\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "the part ${name} has no end")
    endif()
    string(SUBSTRING "${rest}" ${end} -1 rest)
    string(LENGTH "<!-- /part -->\n" marker)
    string(SUBSTRING "${rest}" ${marker} -1 rest)
    brennik_guide_part(${name} ${part_lang} ${mode} part)
    string(APPEND result "${before}${marker_text}${part}<!-- /part -->\n")
  endwhile()
  set(${out} "${result}${rest}" PARENT_SCOPE)
endfunction()
