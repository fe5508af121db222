@echo off
rem Brennik install helper. Installs and uninstalls the Brennik build of the
rem archive it came in: Brennik.auf and the numbered copies of the filter body,
rem tarvex-2.dll up to tarvex-N.dll, in the host's plug-in folder.
rem
rem   Double click it inside the plug-in folder, or drop the plug-in folder onto
rem   it, then choose 1 (install) or 2 (uninstall). From a command prompt:
rem
rem   install-copies.cmd [/install | /uninstall] [/nopause] [FOLDER]
rem
rem FOLDER      the plug-in folder (default: the folder this file is in). A file
rem             dropped onto the helper stands for the folder it is in.
rem /install    copy Brennik.auf there when it lies beside this file and the
rem             folder is another, make tarvex-2.dll .. tarvex-N.dll as copies
rem             of tarvex.dll, check that each copy is identical to it, and
rem             delete every other Brennik file there (an .auf under another
rem             name whose internal name is Brennik's): one Brennik per folder
rem /uninstall  delete every Brennik file and the numbered copies of every
rem             build (tarvex-2.dll up to the largest worker count) from there;
rem             tarvex.dll, the body's own file, stays
rem /nopause    end without waiting for a key (for scripts)
rem Without /install or /uninstall the helper asks. The answers may be typed
rem in half-width or full-width digits. Before it installs a test build, or
rem into a folder that holds no plug-in but Brennik's (most likely not a
rem plug-in folder), it says so, and with /install asks first. N, the worker
rem count, is that of the archive: the build writes it into this file, with
rem the archive's name, every build's worker count and the names of the files
rem every archive holds.
rem
rem The folder is never left worse than it was: nothing is changed before
rem every file to be replaced was found to be no folder and not read-only,
rem every new file was written beside its place (NAME.brennik-new) and
rem checked, and every file to be replaced or deleted was copied aside
rem (NAME.brennik-old); only then do they go into place, and if one cannot
rem (a file in use, no rights), everything is put back as it was.
rem
rem Exit codes: 0 done, 1 wrong arguments, 2 no folder (or one whose path is
rem too long), no tarvex.dll or no Brennik.auf, 3 a file could not be
rem written, replaced or deleted (read-only, in use, no rights, a folder in
rem its place), 4 nothing chosen, 5 a copy is not identical to tarvex.dll,
rem 6 the folder is an unpacked release archive, not a plug-in folder.
rem
rem The messages are Japanese (code page 932 bytes) with English beside them.
rem cmd.exe reads a batch file in the console's code page, so everything up to
rem the switch to code page 932 is ASCII, and no Japanese character in this
rem file has a second byte that cmd.exe would read as "^" or "|" where the
rem switch is not possible (no console, or a single-byte code page). The folder
rem name is only ever expanded once and inside double quotes, where spaces,
rem parentheses, "&", "!" and "%" are plain characters: never as an argument
rem of "call", which would expand a "%" in it again. A folder's attributes and
rem full name are read with "\." after it: for a name that ends in a Japanese
rem character, some cmd.exe implementations give no attributes and a stray
rem character otherwise. Commands are followed by "if errorlevel" or "if
rem exist", never by "&&" or "||", which some cmd.exe implementations do not
rem keep apart.

setlocal EnableExtensions DisableDelayedExpansion
set "BRENNIK_WORKERS=@BRENNIK_WORKERS@"
set "BRENNIK_BUILD=@BRENNIK_RELEASE_STEM@-w@BRENNIK_WORKERS@"
set "BRENNIK_TEST_BUILD=@BRENNIK_TEST_BUILD@"
set "BRENNIK_MOST_WORKERS=@BRENNIK_MOST_WORKERS@"
set "BRENNIK_BUILD_COUNTS=@BRENNIK_BUILD_COUNTS@"
set "BRENNIK_ARCHIVE_FILES=@BRENNIK_ARCHIVE_FILES@"

rem The console's code page, to be restored at the end: the last word of what
rem chcp says, in any language.
set "BRENNIK_CODE_PAGE="
for /f "tokens=*" %%c in ('chcp 2^>nul') do for %%d in (%%c) do set "BRENNIK_CODE_PAGE=%%d"
rem Some languages end the sentence with a full stop: "850.".
if defined BRENNIK_CODE_PAGE set "BRENNIK_CODE_PAGE=%BRENNIK_CODE_PAGE:.=%"
if not "%BRENNIK_CODE_PAGE%"=="932" chcp 932 >nul 2>&1

set "BRENNIK_ACTION="
set "BRENNIK_PAUSE=1"
set "BRENNIK_FOLDER="
set "BRENNIK_EXIT=0"

:next_argument
rem Each argument read once: cmd.exe works on the name for every "%~1".
set "BRENNIK_ARGUMENT=%~1"
if not defined BRENNIK_ARGUMENT goto arguments_done
if /i "%BRENNIK_ARGUMENT%"=="/install" goto option_install
if /i "%BRENNIK_ARGUMENT%"=="/uninstall" goto option_uninstall
if /i "%BRENNIK_ARGUMENT%"=="/nopause" goto option_nopause
if "%BRENNIK_ARGUMENT%"=="/?" goto usage_asked
if "%BRENNIK_ARGUMENT:~0,1%"=="/" goto bad_switch
if defined BRENNIK_FOLDER goto too_many
set "BRENNIK_FOLDER=%BRENNIK_ARGUMENT%"
shift
goto next_argument

:option_install
set "BRENNIK_ACTION=install"
shift
goto next_argument

:option_uninstall
set "BRENNIK_ACTION=uninstall"
shift
goto next_argument

:option_nopause
set "BRENNIK_PAUSE="
shift
goto next_argument

:arguments_done
if not defined BRENNIK_FOLDER set "BRENNIK_FOLDER=%~dp0"
for %%I in ("%~dp0.") do set "BRENNIK_HERE=%%~fI"
rem Windows programs such as the host use paths of up to 259 characters: with
rem the longest name written there ("tarvex-NN.dll.brennik-new") a folder path
rem of at most 230 stays within them. A longer one is refused before any work
rem on its name, which cmd.exe would answer with an error line for each step.
set "BRENNIK_TOO_LONG="
call :check_length
if not defined BRENNIK_TOO_LONG call :full_folder

echo Brennik インストール補助 / install helper: %BRENNIK_BUILD%
echo ワーカー数 / workers: %BRENNIK_WORKERS%
echo プラグインフォルダ / plug-in folder: "%BRENNIK_FOLDER%"
echo.

if "%BRENNIK_WORKERS:~0,1%"=="@" goto not_built
if defined BRENNIK_TOO_LONG goto path_too_long
set "BRENNIK_ATTRIBUTES="
for %%I in ("%BRENNIK_FOLDER%\.") do set "BRENNIK_ATTRIBUTES=%%~aI"
if not defined BRENNIK_ATTRIBUTES goto no_folder
if not "%BRENNIK_ATTRIBUTES:~0,1%"=="d" goto no_folder
rem A folder unpacked from an archive holds the archive's files; one that
rem holds tarvex.dll too is a plug-in folder the whole archive was copied into.
set "BRENNIK_ARCHIVE_THERE="
call :is_unpacked_archive
if not errorlevel 1 set "BRENNIK_ARCHIVE_THERE=1"
if defined BRENNIK_ARCHIVE_THERE if not exist "%BRENNIK_FOLDER%\tarvex.dll" goto unpacked_archive

rem Brennik.auf comes along when the helper runs from the unpacked archive.
set "BRENNIK_BRINGS_PLUGIN="
if /i not "%BRENNIK_HERE%"=="%BRENNIK_FOLDER%" if exist "%BRENNIK_HERE%\Brennik.auf" set "BRENNIK_BRINGS_PLUGIN=1"
call :look_at_folder
call :count_processors

if defined BRENNIK_ACTION goto %BRENNIK_ACTION%
rem What the user should know before choosing is said before the choice, and
rem choosing 1 then is the user's yes. One question per run: the answers may
rem come from a file.
call :notices
if "%BRENNIK_TEST_BUILD%"=="TRUE" echo テスト用のビルドと承知のうえでインストールするときだけ、1 を選んでください。
if "%BRENNIK_TEST_BUILD%"=="TRUE" echo Choose 1 only to install it knowing that it is a test build.
if defined BRENNIK_STRANGE_FOLDER echo ここがホストのプラグインフォルダであるときだけ、1 を選んでください。
if defined BRENNIK_STRANGE_FOLDER echo Choose 1 only if this is the host's plug-in folder.
if defined BRENNIK_QUESTION echo.
set "BRENNIK_ASKED="
call :copy_range %BRENNIK_WORKERS%
echo   1  インストール: Brennik.auf を置き、%BRENNIK_RANGE% を作ります
echo      Install: put Brennik.auf there and make %BRENNIK_RANGE_EN%
call :copy_range %BRENNIK_MOST_WORKERS%
echo   2  アンインストール: Brennik のファイルと %BRENNIK_RANGE% を削除します（あるものだけ）
echo      Uninstall: delete the Brennik files and %BRENNIK_RANGE_EN% from there (those that are there)
echo.
set "BRENNIK_CHOICE="
set /p "BRENNIK_CHOICE=1 か 2 を入力して Enter キー / type 1 or 2, then Enter: "
echo.
call :plain_choice
set "BRENNIK_ASKED=1"
if "%BRENNIK_CHOICE%"=="1" goto install
if "%BRENNIK_CHOICE%"=="2" goto uninstall
goto nothing_done

:install
if not exist "%BRENNIK_FOLDER%\tarvex.dll" goto no_body
if not defined BRENNIK_BRINGS_PLUGIN if not exist "%BRENNIK_FOLDER%\Brennik.auf" goto no_plugin
rem No file to be replaced may be read-only or a folder: found before anything
rem is changed, and every one of them named.
set "BRENNIK_READ_ONLY="
set "BRENNIK_FOLDER_IN_PLACE="
if defined BRENNIK_BRINGS_PLUGIN call :check_place Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :check_place tarvex-%%k.dll
if defined BRENNIK_READ_ONLY goto read_only
if defined BRENNIK_FOLDER_IN_PLACE goto folder_in_place
if defined BRENNIK_ASKED goto install_asked
call :notices
if not defined BRENNIK_QUESTION goto install_asked
set "BRENNIK_CHOICE="
set /p "BRENNIK_CHOICE=それでもインストールするときは 1 を入力して Enter キー / to install it all the same, type 1, then Enter: "
echo.
call :plain_choice
if not "%BRENNIK_CHOICE%"=="1" goto nothing_done
:install_asked

rem Every new file written beside its place and checked: the copies against
rem tarvex.dll, first their length, then byte for byte.
set "BRENNIK_FAILED="
set "BRENNIK_DIFFERS="
set "BRENNIK_SOURCE=%BRENNIK_HERE%\Brennik.auf"
if defined BRENNIK_BRINGS_PLUGIN call :write_beside Brennik.auf
set "BRENNIK_SOURCE=%BRENNIK_FOLDER%\tarvex.dll"
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :write_beside tarvex-%%k.dll
if defined BRENNIK_FAILED goto install_not_written
for %%I in ("%BRENNIK_FOLDER%\tarvex.dll") do set "BRENNIK_BODY_SIZE=%%~zI"
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :check_copy %%k
if defined BRENNIK_DIFFERS goto copy_differs
rem Every file to be replaced or deleted copied aside.
if defined BRENNIK_BRINGS_PLUGIN call :keep_aside_named Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :keep_aside_named tarvex-%%k.dll
call :for_each_other keep_aside
if defined BRENNIK_FAILED goto install_not_written
rem Then into place, and the other Brennik files gone; one failure puts
rem everything back.
if defined BRENNIK_BRINGS_PLUGIN call :put_in_place Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :put_in_place tarvex-%%k.dll
call :for_each_other remove
if defined BRENNIK_FAILED goto put_back

if defined BRENNIK_BRINGS_PLUGIN echo 置きました / copied: Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :made_copy %%k
call :forget_kept
echo.
echo 完了: すべてのコピーが tarvex.dll と同じであることを確認しました。
echo Done: every copy was checked to be identical to tarvex.dll.
for /l %%k in (2,1,%BRENNIK_MOST_WORKERS%) do call :unused_copy %%k
call :doubled_extensions
if defined BRENNIK_ARCHIVE_THERE (
    echo 注意: このフォルダには配布ファイルの guide-ja.txt なども入っています。ホストは使わないので、
    echo 削除してかまいません。
    echo Note: this folder also holds the archive's guide-en.txt and its other files. The host does
    echo not use them; they may be deleted.
)
echo ホストを起動してください。 / Start the host now.
goto finish

rem What the user should know before installing, said before the choice or,
rem with /install, before it installs; BRENNIK_QUESTION when one of them needs
rem a yes.
:notices
set "BRENNIK_QUESTION="
if "%BRENNIK_TEST_BUILD%"=="TRUE" call :test_build_notice
if defined BRENNIK_STRANGE_FOLDER call :strange_folder_notice
call :for_each_other other_brennik_notice
if defined BRENNIK_FEW_PROCESSORS call :processors_notice
exit /b 0

rem A test build works with the test body only: with a real tarvex.dll the
rem host would end with error 2812 at every start, so it goes in only when the
rem user says so.
:test_build_notice
echo 注意: これはテスト用のビルド（TEST BUILD）です。Brennik のテストに使う本体専用で、
echo 配布されている本体とは一緒に使えません。本物の tarvex.dll と一緒にインストールすると、
echo ホストは起動のたびにエラー 2812 で終了します。
echo Note: this is a TEST BUILD, made only for the body Brennik is tested with. Installed
echo with a real tarvex.dll, it makes the host end with error 2812 at every start.
echo.
set "BRENNIK_QUESTION=1"
exit /b 0

rem A folder with no plug-in of the host but Brennik's, and no Brennik installed
rem there before, is most likely another (Downloads, say): a file dropped from
rem there stands for it.
:strange_folder_notice
echo 注意: このフォルダには、Brennik のほかにプラグイン（.auf）がありません。
echo ホストのプラグインフォルダではないかもしれません。
echo Note: this folder holds no plug-in (.auf) besides Brennik's; it may not be the host's
echo plug-in folder.
echo.
set "BRENNIK_QUESTION=1"
exit /b 0

:other_brennik_notice
echo 注意: "%BRENNIK_NAME%" は別の名前の Brennik のファイルです。インストールすると削除します
echo （一つのフォルダに Brennik は一つだけです）。
echo Note: "%BRENNIK_NAME%" is a Brennik file under another name. Installing deletes it (one
echo Brennik per folder).
echo.
exit /b 0

:processors_notice
echo 注意: このパソコンの論理プロセッサは %NUMBER_OF_PROCESSORS% 個で、このビルドのワーカー数
echo %BRENNIK_WORKERS% より少なくなっています。プロセッサより多いワーカーは少しは速くしますが、
echo そのぶんメモリを使います（ガイドの 4.1）。
echo Note: this computer has %NUMBER_OF_PROCESSORS% logical processors, fewer than the %BRENNIK_WORKERS%
echo workers of this build. Workers beyond the processors still help a little, but each takes
echo memory (guide, section 4.1).
if defined BRENNIK_SUITED echo このパソコンには w%BRENNIK_SUITED% のビルドが合っています。
if defined BRENNIK_SUITED echo The w%BRENNIK_SUITED% build suits this computer.
echo.
exit /b 0

rem BRENNIK_FOLDER as a full path, or the folder of a file dropped instead;
rem BRENNIK_TOO_LONG when that is too long. The "\." makes a trailing
rem backslash and a drive root come out alike.
:full_folder
set "BRENNIK_ATTRIBUTES="
set "BRENNIK_FULL="
set "BRENNIK_PARENT="
for %%I in ("%BRENNIK_FOLDER%\.") do (
    set "BRENNIK_ATTRIBUTES=%%~aI"
    set "BRENNIK_FULL=%%~fI"
    set "BRENNIK_PARENT=%%~dpI"
)
if not defined BRENNIK_FULL set "BRENNIK_TOO_LONG=1"
if not defined BRENNIK_FULL exit /b 0
if defined BRENNIK_ATTRIBUTES if not "%BRENNIK_ATTRIBUTES:~0,1%"=="d" call :parent_folder
set "BRENNIK_FOLDER=%BRENNIK_FULL%"
call :check_length
exit /b 0

rem BRENNIK_TOO_LONG when BRENNIK_FOLDER is longer than 230 characters. Its
rem 231st character is read after padding it with "|", which no name holds:
rem some cmd.exe implementations read past the end of a shorter text.
:check_length
set "BRENNIK_PADDED=%BRENNIK_FOLDER%|||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||"
if not "%BRENNIK_PADDED:~230,1%"=="|" set "BRENNIK_TOO_LONG=1"
exit /b 0

:parent_folder
for %%I in ("%BRENNIK_PARENT%.") do set "BRENNIK_FULL=%%~fI"
exit /b 0

rem BRENNIK_OTHER_PLUGINS when the folder holds a plug-in that is not
rem Brennik's, BRENNIK_BRENNIK_THERE when it holds a Brennik file already, and
rem from both BRENNIK_STRANGE_FOLDER: no plug-in of the host's but Brennik's,
rem and no earlier install beside the one this helper brings.
:look_at_folder
set "BRENNIK_OTHER_PLUGINS="
set "BRENNIK_BRENNIK_THERE="
if exist "%BRENNIK_FOLDER%\Brennik.auf" set "BRENNIK_BRENNIK_THERE=1"
pushd "%BRENNIK_FOLDER%"
for %%F in (*.auf) do (
    set "BRENNIK_NAME=%%~nxF"
    call :sort_plugin
)
popd
set "BRENNIK_STRANGE_FOLDER=1"
if defined BRENNIK_OTHER_PLUGINS set "BRENNIK_STRANGE_FOLDER="
if defined BRENNIK_BRINGS_PLUGIN if defined BRENNIK_BRENNIK_THERE set "BRENNIK_STRANGE_FOLDER="
exit /b 0

:sort_plugin
if /i "%BRENNIK_NAME%"=="Brennik.auf" exit /b 0
call :is_brennik
if errorlevel 1 set "BRENNIK_OTHER_PLUGINS=1"
if not errorlevel 1 set "BRENNIK_BRENNIK_THERE=1"
exit /b 0

rem Exit code 0 when BRENNIK_NAME in the folder is a Brennik file: its internal
rem name, which the module holds as text, is Brennik's. Brennik.auf is one by
rem its name.
:is_brennik
if /i "%BRENNIK_NAME%"=="Brennik.auf" exit /b 0
findstr /m /l /c:"Brennik.auf" "%BRENNIK_FOLDER%\%BRENNIK_NAME%" >nul 2>&1
if errorlevel 1 exit /b 1
exit /b 0

rem Calls :%1 with BRENNIK_NAME set to each Brennik file in the folder under
rem another name than Brennik.auf. The search runs inside the folder: a
rem wildcard after a full path finds nothing in some cmd.exe implementations.
:for_each_other
pushd "%BRENNIK_FOLDER%"
for %%F in (*.auf) do (
    set "BRENNIK_NAME=%%~nxF"
    call :if_other %1
)
popd
exit /b 0

:if_other
if /i "%BRENNIK_NAME%"=="Brennik.auf" exit /b 0
call :is_brennik
if errorlevel 1 exit /b 0
call :%1
exit /b 0

rem BRENNIK_FEW_PROCESSORS when the computer has fewer logical processors than
rem the build has workers, and BRENNIK_SUITED the build that suits it: the most
rem workers no more than its processors.
:count_processors
set "BRENNIK_FEW_PROCESSORS="
set "BRENNIK_SUITED="
if not defined NUMBER_OF_PROCESSORS exit /b 0
if %NUMBER_OF_PROCESSORS% geq %BRENNIK_WORKERS% exit /b 0
set "BRENNIK_FEW_PROCESSORS=1"
for %%n in (%BRENNIK_BUILD_COUNTS%) do if %%n leq %NUMBER_OF_PROCESSORS% set "BRENNIK_SUITED=%%n"
exit /b 0

:check_place
if not exist "%BRENNIK_FOLDER%\%1" exit /b 0
set "BRENNIK_ATTRIBUTES="
for %%I in ("%BRENNIK_FOLDER%\%1") do set "BRENNIK_ATTRIBUTES=%%~aI"
if not defined BRENNIK_ATTRIBUTES exit /b 0
if "%BRENNIK_ATTRIBUTES:~0,1%"=="d" goto check_place_folder
if not "%BRENNIK_ATTRIBUTES:~1,1%"=="r" exit /b 0
echo 読み取り専用です / read-only: "%BRENNIK_FOLDER%\%1" 1>&2
set "BRENNIK_READ_ONLY=1"
exit /b 0
:check_place_folder
echo フォルダです / a folder: "%BRENNIK_FOLDER%\%1" 1>&2
set "BRENNIK_FOLDER_IN_PLACE=1"
exit /b 0

rem %1 written beside its place from BRENNIK_SOURCE, never read-only (a copy of
rem a read-only file would be, and the next install could not replace it).
:write_beside
if defined BRENNIK_FAILED exit /b 0
set "BRENNIK_NEW=%BRENNIK_FOLDER%\%1.brennik-new"
del /f /q "%BRENNIK_NEW%" >nul 2>&1
copy /y /b "%BRENNIK_SOURCE%" "%BRENNIK_NEW%" >nul 2>&1
if not exist "%BRENNIK_NEW%" set "BRENNIK_FAILED=%1"
if not exist "%BRENNIK_NEW%" exit /b 0
attrib -r "%BRENNIK_NEW%" >nul 2>&1
for %%I in ("%BRENNIK_SOURCE%") do set "BRENNIK_SOURCE_SIZE=%%~zI"
for %%I in ("%BRENNIK_NEW%") do set "BRENNIK_NEW_SIZE=%%~zI"
if not "%BRENNIK_NEW_SIZE%"=="%BRENNIK_SOURCE_SIZE%" set "BRENNIK_FAILED=%1"
exit /b 0

:check_copy
set "BRENNIK_COPY_SIZE="
for %%I in ("%BRENNIK_FOLDER%\tarvex-%1.dll.brennik-new") do set "BRENNIK_COPY_SIZE=%%~zI"
if not "%BRENNIK_COPY_SIZE%"=="%BRENNIK_BODY_SIZE%" set "BRENNIK_DIFFERS=1"
if not "%BRENNIK_COPY_SIZE%"=="%BRENNIK_BODY_SIZE%" exit /b 0
fc.exe /b "%BRENNIK_FOLDER%\tarvex.dll" "%BRENNIK_FOLDER%\tarvex-%1.dll.brennik-new" >nul 2>&1
if errorlevel 1 set "BRENNIK_DIFFERS=1"
exit /b 0

:made_copy
echo 作りました / made: tarvex-%1.dll
echo 確認しました / checked: tarvex-%1.dll = tarvex.dll
exit /b 0

:keep_aside_named
set "BRENNIK_NAME=%1"
:keep_aside
rem BRENNIK_NAME copied aside when it is there.
if defined BRENNIK_FAILED exit /b 0
if not exist "%BRENNIK_FOLDER%\%BRENNIK_NAME%" exit /b 0
set "BRENNIK_OLD=%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old"
del /f /q "%BRENNIK_OLD%" >nul 2>&1
copy /y /b "%BRENNIK_FOLDER%\%BRENNIK_NAME%" "%BRENNIK_OLD%" >nul 2>&1
if not exist "%BRENNIK_OLD%" set "BRENNIK_FAILED=%BRENNIK_NAME%"
exit /b 0

:put_in_place
if defined BRENNIK_FAILED exit /b 0
move /y "%BRENNIK_FOLDER%\%1.brennik-new" "%BRENNIK_FOLDER%\%1" >nul 2>&1
if exist "%BRENNIK_FOLDER%\%1.brennik-new" set "BRENNIK_FAILED=%1"
exit /b 0

:remove
if defined BRENNIK_FAILED exit /b 0
del /f /q "%BRENNIK_FOLDER%\%BRENNIK_NAME%" >nul 2>&1
if exist "%BRENNIK_FOLDER%\%BRENNIK_NAME%" set "BRENNIK_FAILED=%BRENNIK_NAME%"
exit /b 0

rem After a failure: every file that was not there before goes (nothing was
rem copied aside for it), every file copied aside goes back to its place, and
rem nothing written beside is left.
:put_back
if defined BRENNIK_BRINGS_PLUGIN call :undo_new Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :undo_new tarvex-%%k.dll
call :for_each_kept restore
goto not_changed

:undo_new
del /f /q "%BRENNIK_FOLDER%\%1.brennik-new" >nul 2>&1
if exist "%BRENNIK_FOLDER%\%1.brennik-old" exit /b 0
if exist "%BRENNIK_FOLDER%\%1" del /f /q "%BRENNIK_FOLDER%\%1" >nul 2>&1
exit /b 0

:restore
move /y "%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old" "%BRENNIK_FOLDER%\%BRENNIK_NAME%" >nul 2>&1
rem Still there: its place could not be written, so it still holds this.
del /f /q "%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old" >nul 2>&1
exit /b 0

rem What was written beside %1, no longer needed.
:forget_new
del /f /q "%BRENNIK_FOLDER%\%1.brennik-new" >nul 2>&1
exit /b 0

rem Calls :%1 with BRENNIK_NAME set to each file that was copied aside.
:for_each_kept
pushd "%BRENNIK_FOLDER%"
for %%F in (*.brennik-old) do (
    set "BRENNIK_NAME=%%~nF"
    call :%1
)
popd
exit /b 0

rem The files copied aside, no longer needed; those whose place is empty now
rem were deleted, and are named.
:forget_kept
call :for_each_kept forget
exit /b 0

:forget
if not exist "%BRENNIK_FOLDER%\%BRENNIK_NAME%" call :say_deleted
del /f /q "%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old" >nul 2>&1
exit /b 0

:say_deleted
if /i "%BRENNIK_NAME%"=="Brennik.auf" goto say_deleted_file
call :is_brennik_kept
if errorlevel 1 goto say_deleted_file
echo 削除しました（別の名前の Brennik のファイル） / deleted (a Brennik file under another name): %BRENNIK_NAME%
exit /b 0
:say_deleted_file
echo 削除しました / deleted: %BRENNIK_NAME%
exit /b 0

:is_brennik_kept
findstr /m /l /c:"Brennik.auf" "%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old" >nul 2>&1
if errorlevel 1 exit /b 1
exit /b 0

:unused_copy
if %1 leq %BRENNIK_WORKERS% exit /b 0
if not exist "%BRENNIK_FOLDER%\tarvex-%1.dll" exit /b 0
echo 注意: tarvex-%1.dll はこのビルドでは使いません。削除してかまいません。
echo Note: this build does not use tarvex-%1.dll; it may be deleted.
exit /b 0

:doubled_extensions
rem Explorer hides known extensions, so a copy renamed by hand to
rem "tarvex-2.dll" can really be "tarvex-2.dll.dll", which Brennik never loads.
pushd "%BRENNIK_FOLDER%"
for %%F in (tarvex*.dll.dll) do (
    set "BRENNIK_NAME=%%~nxF"
    call :doubled_extension
)
popd
exit /b 0

:doubled_extension
echo 注意: "%BRENNIK_NAME%" は名前の最後が .dll.dll です。Brennik はこのファイルを読み込みません。
echo Note: "%BRENNIK_NAME%" ends in .dll.dll; Brennik does not load it.
exit /b 0

:uninstall
rem Every file to be deleted is copied aside first; if one cannot be deleted,
rem all come back. A folder with a copy's name is not Brennik's and stays.
set "BRENNIK_FAILED="
call :each_to_uninstall keep_aside
if defined BRENNIK_FAILED goto uninstall_not_written
call :each_to_uninstall remove
if defined BRENNIK_FAILED goto put_back_uninstalled
set "BRENNIK_REMOVED="
pushd "%BRENNIK_FOLDER%"
if exist *.brennik-old set "BRENNIK_REMOVED=1"
popd
call :forget_kept
call :each_folder_in_place
echo.
if defined BRENNIK_REMOVED (
    echo 完了: Brennik をこのフォルダからアンインストールしました。
    echo Done: Brennik was uninstalled from this folder.
) else (
    echo このフォルダには Brennik のファイルがありませんでした。何も削除していません。
    echo There were no Brennik files in this folder; nothing was deleted.
)
if exist "%BRENNIK_FOLDER%\tarvex.dll" (
    echo tarvex.dll は本体のファイルなので、そのまま残しています。
    echo tarvex.dll, the filter body's own file, is left in place.
)
if /i "%BRENNIK_HERE%"=="%BRENNIK_FOLDER%" (
    echo install-copies.cmd 自身は残っています。不要なら削除してください。
    echo install-copies.cmd itself is still there; delete it when you no longer need it.
)
goto finish

rem Calls :%1 with BRENNIK_NAME set to each file an uninstall deletes.
:each_to_uninstall
set "BRENNIK_NAME=Brennik.auf"
call :if_file %1
call :for_each_other %1
for /l %%k in (2,1,%BRENNIK_MOST_WORKERS%) do call :each_copy %%k %1
exit /b 0

:each_copy
set "BRENNIK_NAME=tarvex-%1.dll"
call :if_file %2
exit /b 0

:if_file
if not exist "%BRENNIK_FOLDER%\%BRENNIK_NAME%" exit /b 0
set "BRENNIK_ATTRIBUTES="
for %%I in ("%BRENNIK_FOLDER%\%BRENNIK_NAME%") do set "BRENNIK_ATTRIBUTES=%%~aI"
if defined BRENNIK_ATTRIBUTES if "%BRENNIK_ATTRIBUTES:~0,1%"=="d" exit /b 0
call :%1
exit /b 0

:each_folder_in_place
for /l %%k in (2,1,%BRENNIK_MOST_WORKERS%) do call :folder_in_place_note tarvex-%%k.dll
exit /b 0

:folder_in_place_note
if not exist "%BRENNIK_FOLDER%\%1" exit /b 0
echo 注意: "%1" はフォルダなので、そのままにしました。
echo Note: "%1" is a folder; it was left alone.
exit /b 0

:put_back_uninstalled
call :for_each_kept restore
goto not_changed

rem Exit code 0 when the plug-in folder holds every file that a release
rem archive ships besides Brennik.auf and this helper.
:is_unpacked_archive
for %%f in (%BRENNIK_ARCHIVE_FILES%) do if not exist "%BRENNIK_FOLDER%\%%f" exit /b 1
exit /b 0

rem BRENNIK_RANGE and BRENNIK_RANGE_EN: the numbered copies 2 to %1 in words.
:copy_range
set "BRENNIK_RANGE=tarvex-2.dll"
set "BRENNIK_RANGE_EN=tarvex-2.dll"
if %1 equ 3 set "BRENNIK_RANGE=tarvex-2.dll と tarvex-3.dll"
if %1 equ 3 set "BRENNIK_RANGE_EN=tarvex-2.dll and tarvex-3.dll"
if %1 gtr 3 set "BRENNIK_RANGE=tarvex-2.dll ～ tarvex-%1.dll"
if %1 gtr 3 set "BRENNIK_RANGE_EN=tarvex-2.dll to tarvex-%1.dll"
exit /b 0

rem BRENNIK_CHOICE with its quotes dropped first, so that nothing typed can
rem break the lines that read it, then full-width digits made half-width and
rem spaces of either width dropped: with the Japanese input method on, a "1"
rem comes as a full-width one.
:plain_choice
if not defined BRENNIK_CHOICE exit /b 0
set "BRENNIK_CHOICE=%BRENNIK_CHOICE:"=%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE: =%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:　=%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:１=1%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:２=2%"
exit /b 0

:nothing_done
echo 何もしませんでした。 / Nothing was done.
set "BRENNIK_EXIT=4"
goto finish

:install_not_written
if defined BRENNIK_BRINGS_PLUGIN call :forget_new Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :forget_new tarvex-%%k.dll
:uninstall_not_written
call :for_each_kept forget_quietly
goto not_changed

:forget_quietly
del /f /q "%BRENNIK_FOLDER%\%BRENNIK_NAME%.brennik-old" >nul 2>&1
exit /b 0

:not_changed
echo エラー: "%BRENNIK_FOLDER%\%BRENNIK_FAILED%" を変更できませんでした（使用中か、書き込む 1>&2
echo 権限がありません）。何も変更していません。 1>&2
echo Error: "%BRENNIK_FOLDER%\%BRENNIK_FAILED%" could not be changed (it is in use, or there are no 1>&2
echo rights to write there). Nothing was changed. 1>&2
goto rights_hint

:rights_hint
echo ホストを終了してから、もう一度実行してください（使用中のファイルは変更できません）。 1>&2
echo Close the host, then run this again (a file in use cannot be changed). 1>&2
echo Program Files の下のフォルダでは、管理者の権限が必要です。このファイルをプラグインフォルダに 1>&2
echo 置き、右クリックして「管理者として実行」を選んでください。 1>&2
echo A folder under Program Files needs administrator rights: put this file into the plug-in 1>&2
echo folder, right-click it and choose "Run as administrator". 1>&2
set "BRENNIK_EXIT=3"
goto finish

:read_only
echo エラー: 上の読み取り専用のファイルは書き換えられません。何も変更していません。 1>&2
echo Error: the read-only file above cannot be replaced. Nothing was changed. 1>&2
echo エクスプローラーでそのファイルを右クリックし、「プロパティ」で「読み取り専用」のチェックを 1>&2
echo 外してから、もう一度実行してください。 1>&2
echo In Explorer, right-click the file, choose Properties and clear "Read-only", then run this 1>&2
echo again. 1>&2
set "BRENNIK_EXIT=3"
goto finish

:folder_in_place
echo エラー: 作るファイルと同じ名前のフォルダがあります。何も変更していません。 1>&2
echo そのフォルダをほかの場所に移してから、もう一度実行してください。 1>&2
echo Error: a folder has the name of a file to be made. Nothing was changed. Move that folder 1>&2
echo away, then run this again. 1>&2
set "BRENNIK_EXIT=3"
goto finish

:copy_differs
if defined BRENNIK_BRINGS_PLUGIN call :forget_new Brennik.auf
for /l %%k in (2,1,%BRENNIK_WORKERS%) do call :forget_new tarvex-%%k.dll
echo エラー: 作ったコピーが tarvex.dll と同じではありません。何も変更していません。 1>&2
echo もう一度実行してください。 1>&2
echo Error: a copy made is not identical to tarvex.dll. Nothing was changed. Run this again. 1>&2
set "BRENNIK_EXIT=5"
goto finish

:path_too_long
echo エラー: プラグインフォルダのパスが長すぎます（使えるのは 230 文字まで）。何も変更していません。 1>&2
echo ホストとプラグインを、もっと短いパスのフォルダに移してください。 1>&2
echo Error: the plug-in folder's path is too long (at most 230 characters). Nothing was changed. 1>&2
echo Move the host and its plug-ins to a folder with a shorter path. 1>&2
set "BRENNIK_EXIT=2"
goto finish

:no_folder
echo エラー: フォルダ "%BRENNIK_FOLDER%" がありません。何も変更していません。 1>&2
echo フォルダ名に「%%」があると、コマンドプロンプトがそれを落とすことがあります。そのときは、 1>&2
echo フォルダ名から「%%」を除いてください。 1>&2
echo Error: the folder "%BRENNIK_FOLDER%" does not exist. Nothing was changed. 1>&2
echo The command prompt may drop a "%%" from a folder name: if the name holds one, rename the 1>&2
echo folder without it. 1>&2
set "BRENNIK_EXIT=2"
goto finish

:unpacked_archive
echo エラー: このフォルダは配布ファイル（zip）を展開したフォルダで、プラグインフォルダでは 1>&2
echo ありません（配布ファイルに入っている guide-ja.txt などがあり、tarvex.dll がありません）。 1>&2
echo 何も変更していません。 1>&2
echo Error: this folder is a release archive unpacked, not a plug-in folder (it holds the 1>&2
echo archive's guide-en.txt and the other files, and no tarvex.dll). Nothing was changed. 1>&2
echo ホストのプラグインフォルダを、この install-copies.cmd にドラッグ＆ドロップしてください。 1>&2
echo Drop the host's plug-in folder onto this install-copies.cmd. 1>&2
set "BRENNIK_EXIT=6"
goto finish

:no_body
echo エラー: "%BRENNIK_FOLDER%" に tarvex.dll がありません。何も変更していません。 1>&2
echo Error: there is no tarvex.dll in "%BRENNIK_FOLDER%". Nothing was changed. 1>&2
echo 本体 tarvex.dll をプラグインフォルダに置いてから、プラグインフォルダをこのファイルに 1>&2
echo ドラッグ＆ドロップしてください。 1>&2
echo Put the filter body tarvex.dll into the plug-in folder first, then drop the plug-in 1>&2
echo folder onto this file. 1>&2
if exist "%BRENNIK_FOLDER%\tarvex.dll.dll" call :doubled_body
set "BRENNIK_EXIT=2"
goto finish

:doubled_body
echo "tarvex.dll.dll" があります。名前を tarvex.dll に直してください。 1>&2
echo There is a "tarvex.dll.dll": rename it to tarvex.dll. 1>&2
exit /b 0

:no_plugin
echo エラー: "%BRENNIK_FOLDER%" に Brennik.auf がありません。何も変更していません。 1>&2
echo Error: there is no Brennik.auf in "%BRENNIK_FOLDER%". Nothing was changed. 1>&2
echo 配布ファイルを展開したフォルダにある install-copies.cmd に、プラグインフォルダを 1>&2
echo ドラッグ＆ドロップしてください。 1>&2
echo Drop the plug-in folder onto the install-copies.cmd in the folder unpacked from the archive. 1>&2
set "BRENNIK_EXIT=2"
goto finish

:not_built
echo エラー: これは開発用の元のファイルです。配布ファイルの中のものを使ってください。 1>&2
echo Error: this is the repository's source file; use the one in a release archive. 1>&2
set "BRENNIK_EXIT=1"
goto finish

:bad_switch
echo エラー: "%BRENNIK_ARGUMENT%" という指定はありません。 1>&2
echo Error: there is no switch "%BRENNIK_ARGUMENT%". 1>&2
goto usage

:too_many
echo エラー: フォルダは 1 つだけ指定できます。空白を含むフォルダ名は、全体を二重引用符で 1>&2
echo 囲んでください。 1>&2
echo Error: name one folder only; put a folder name with spaces in double quotes. 1>&2
goto usage

:usage_asked
set "BRENNIK_EXIT=0"
goto usage_text

:usage
set "BRENNIK_EXIT=1"
:usage_text
echo. 1>&2
echo 使い方: install-copies.cmd [/install または /uninstall] [/nopause] [フォルダ] 1>&2
echo   フォルダ     プラグインフォルダ（省略時: このファイルのあるフォルダ） 1>&2
echo   /install     インストール 1>&2
echo   /uninstall   アンインストール 1>&2
echo   /nopause     最後にキーを待たない 1>&2
echo Usage: install-copies.cmd [/install or /uninstall] [/nopause] [FOLDER] 1>&2
echo   FOLDER       the plug-in folder (default: the folder this file is in) 1>&2
echo   /install     install 1>&2
echo   /uninstall   uninstall 1>&2
echo   /nopause     do not wait for a key at the end 1>&2
goto finish

:finish
echo.
if defined BRENNIK_PAUSE pause
if defined BRENNIK_CODE_PAGE if not "%BRENNIK_CODE_PAGE%"=="932" chcp %BRENNIK_CODE_PAGE% >nul 2>&1
exit /b %BRENNIK_EXIT%
