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
rem             of tarvex.dll, and check that each copy is identical to it
rem /uninstall  delete Brennik.auf and the numbered copies of every build
rem             (tarvex-2.dll up to the largest worker count) from there;
rem             tarvex.dll, the body's own file, stays
rem /nopause    end without waiting for a key (for scripts)
rem Without /install or /uninstall the helper asks. The answers may be typed
rem in half-width or full-width digits. A test build says so before it offers
rem to install, and with /install asks first: it works only with the test body. N, the worker
rem count, is that of the archive: the build writes it into this file, with
rem the archive's name, the largest worker count of all builds and the names of
rem the files every archive holds.
rem
rem Exit codes: 0 done, 1 wrong arguments, 2 no folder, no tarvex.dll or no
rem Brennik.auf, 3 a file could not be written or deleted, 4 nothing chosen,
rem 5 a copy is not identical to tarvex.dll, 6 the folder is an unpacked
rem release archive, not a plug-in folder.
rem
rem The messages are Japanese (code page 932 bytes) with English beside them.
rem cmd.exe reads a batch file in the console's code page, so everything up to
rem the switch to code page 932 is ASCII, and no Japanese character in this
rem file has a second byte that cmd.exe would read as "^" or "|" where the
rem switch is not possible (no console, or a single-byte code page). The folder
rem name is only ever expanded inside double quotes, where spaces, parentheses,
rem "&" and "!" are plain characters. A folder's attributes and full name are
rem read with "\." after it: for a name that ends in a Japanese character, some
rem cmd.exe implementations give no attributes and a stray character otherwise.

setlocal EnableExtensions DisableDelayedExpansion
set "BRENNIK_WORKERS=@BRENNIK_WORKERS@"
set "BRENNIK_BUILD=@BRENNIK_RELEASE_STEM@-w@BRENNIK_WORKERS@"
set "BRENNIK_TEST_BUILD=@BRENNIK_TEST_BUILD@"
set "BRENNIK_MOST_WORKERS=@BRENNIK_MOST_WORKERS@"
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
if "%~1"=="" goto arguments_done
if /i "%~1"=="/install" goto option_install
if /i "%~1"=="/uninstall" goto option_uninstall
if /i "%~1"=="/nopause" goto option_nopause
if "%~1"=="/?" goto usage_asked
set "BRENNIK_ARGUMENT=%~1"
if "%BRENNIK_ARGUMENT:~0,1%"=="/" goto bad_switch
if defined BRENNIK_FOLDER goto too_many
set "BRENNIK_FOLDER=%~1"
rem A file dropped instead of its folder: take the folder it is in.
call :attributes_of "%~1"
if defined BRENNIK_ATTRIBUTES if not "%BRENNIK_ATTRIBUTES:~0,1%"=="d" set "BRENNIK_FOLDER=%~dp1"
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
rem The "\." makes a trailing backslash and a drive root come out alike.
for %%I in ("%BRENNIK_FOLDER%\.") do set "BRENNIK_FOLDER=%%~fI"
for %%I in ("%~dp0.") do set "BRENNIK_HERE=%%~fI"

echo Brennik インストール補助 / install helper: %BRENNIK_BUILD%
echo ワーカー数 / workers: %BRENNIK_WORKERS%
echo プラグインフォルダ / plug-in folder: "%BRENNIK_FOLDER%"
echo.

if "%BRENNIK_WORKERS:~0,1%"=="@" goto not_built
call :attributes_of "%BRENNIK_FOLDER%"
if not "%BRENNIK_ATTRIBUTES:~0,1%"=="d" goto no_folder
call :is_unpacked_archive
if not errorlevel 1 goto unpacked_archive

if defined BRENNIK_ACTION goto %BRENNIK_ACTION%
rem A test build says what it is before it offers to install; choosing 1 then
rem is the user's yes. One question per run: the answers may come from a file.
if "%BRENNIK_TEST_BUILD%"=="TRUE" call :test_build_notice
if "%BRENNIK_TEST_BUILD%"=="TRUE" echo テスト用のビルドと承知のうえでインストールするときだけ、1 を選んでください。
if "%BRENNIK_TEST_BUILD%"=="TRUE" echo Choose 1 only to install it knowing that it is a test build.
if "%BRENNIK_TEST_BUILD%"=="TRUE" echo.
set "BRENNIK_ASKED="
call :copy_range %BRENNIK_WORKERS%
echo   1  インストール: Brennik.auf を置き、%BRENNIK_RANGE% を作ります
echo      Install: put Brennik.auf there and make %BRENNIK_RANGE_EN%
call :copy_range %BRENNIK_MOST_WORKERS%
echo   2  アンインストール: Brennik.auf と %BRENNIK_RANGE% を削除します（あるものだけ）
echo      Uninstall: delete Brennik.auf and %BRENNIK_RANGE_EN% from there (those that are there)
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
rem Brennik.auf comes along when the helper runs from the unpacked archive.
set "BRENNIK_BRINGS_PLUGIN="
if /i not "%BRENNIK_HERE%"=="%BRENNIK_FOLDER%" if exist "%BRENNIK_HERE%\Brennik.auf" set "BRENNIK_BRINGS_PLUGIN=1"
if not defined BRENNIK_BRINGS_PLUGIN if not exist "%BRENNIK_FOLDER%\Brennik.auf" goto no_plugin
if not "%BRENNIK_TEST_BUILD%"=="TRUE" goto test_build_passed
if defined BRENNIK_ASKED goto test_build_passed
call :test_build_notice
set "BRENNIK_CHOICE="
set /p "BRENNIK_CHOICE=それでもインストールするときは 1 を入力して Enter キー / to install it all the same, type 1, then Enter: "
echo.
call :plain_choice
if not "%BRENNIK_CHOICE%"=="1" goto nothing_done
:test_build_passed
if not defined BRENNIK_BRINGS_PLUGIN goto plugin_in_place
copy /y /b "%BRENNIK_HERE%\Brennik.auf" "%BRENNIK_FOLDER%\Brennik.auf" >nul 2>&1
if errorlevel 1 goto write_failed
echo 置きました / copied: Brennik.auf
:plugin_in_place

for /l %%k in (2,1,%BRENNIK_WORKERS%) do (
    copy /y /b "%BRENNIK_FOLDER%\tarvex.dll" "%BRENNIK_FOLDER%\tarvex-%%k.dll" >nul 2>&1
    if errorlevel 1 goto write_failed
    echo 作りました / made: tarvex-%%k.dll
)

rem Each copy checked against tarvex.dll: first its length, then byte for byte.
for %%I in ("%BRENNIK_FOLDER%\tarvex.dll") do set "BRENNIK_BODY_SIZE=%%~zI"
for /l %%k in (2,1,%BRENNIK_WORKERS%) do (
    call :check_copy %%k
    if errorlevel 1 goto copy_differs
)
echo.
echo 完了: すべてのコピーが tarvex.dll と同じであることを確認しました。
echo Done: every copy was checked to be identical to tarvex.dll.
for /l %%k in (2,1,%BRENNIK_MOST_WORKERS%) do call :unused_copy %%k
call :doubled_extensions
echo ホストを起動してください。 / Start the host now.
goto finish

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
exit /b 0

:check_copy
set "BRENNIK_COPY_SIZE="
set "BRENNIK_ATTRIBUTES="
for %%I in ("%BRENNIK_FOLDER%\tarvex-%1.dll") do (
    set "BRENNIK_COPY_SIZE=%%~zI"
    set "BRENNIK_ATTRIBUTES=%%~aI"
)
if not exist "%BRENNIK_FOLDER%\tarvex-%1.dll" exit /b 1
if "%BRENNIK_ATTRIBUTES:~0,1%"=="d" exit /b 1
if not "%BRENNIK_COPY_SIZE%"=="%BRENNIK_BODY_SIZE%" exit /b 1
fc.exe /b "%BRENNIK_FOLDER%\tarvex.dll" "%BRENNIK_FOLDER%\tarvex-%1.dll" >nul 2>&1
if errorlevel 1 exit /b 1
echo 確認しました / checked: tarvex-%1.dll = tarvex.dll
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
rem The search runs inside the folder: a wildcard after a full path finds
rem nothing in some cmd.exe implementations.
pushd "%BRENNIK_FOLDER%"
for %%F in (tarvex*.dll.dll) do call :doubled_extension "%%~nxF"
popd
exit /b 0

:doubled_extension
echo 注意: "%~1" は名前の最後が .dll.dll です。Brennik はこのファイルを読み込みません。
echo Note: "%~1" ends in .dll.dll; Brennik does not load it.
exit /b 0

:uninstall
set "BRENNIK_REMOVED="
call :remove_file Brennik.auf
if errorlevel 1 goto delete_failed
for /l %%k in (2,1,%BRENNIK_MOST_WORKERS%) do (
    call :remove_file tarvex-%%k.dll
    if errorlevel 1 goto delete_failed
)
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

:remove_file
if not exist "%BRENNIK_FOLDER%\%1" exit /b 0
del /f /q "%BRENNIK_FOLDER%\%1" >nul 2>&1
if exist "%BRENNIK_FOLDER%\%1" exit /b 1
echo 削除しました / deleted: %1
set "BRENNIK_REMOVED=1"
exit /b 0

rem BRENNIK_ATTRIBUTES: the attributes of the file or folder %1, empty when
rem there is none.
:attributes_of
set "BRENNIK_ATTRIBUTES="
for %%I in ("%~1\.") do set "BRENNIK_ATTRIBUTES=%%~aI"
exit /b 0

rem Exit code 0 when the plug-in folder holds every file that a release
rem archive ships besides Brennik.auf and this helper: it is then a folder
rem unpacked from an archive, whose files an install or uninstall must not
rem touch.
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

rem BRENNIK_CHOICE with full-width digits made half-width and spaces of
rem either width dropped: with the Japanese input method on, a "1" comes as a
rem full-width one.
:plain_choice
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE: =%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:　=%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:１=1%"
if defined BRENNIK_CHOICE set "BRENNIK_CHOICE=%BRENNIK_CHOICE:２=2%"
exit /b 0

:nothing_done
echo 何もしませんでした。 / Nothing was done.
set "BRENNIK_EXIT=4"
goto finish

:write_failed
echo エラー: "%BRENNIK_FOLDER%" にファイルを書き込めませんでした。 1>&2
echo Error: a file could not be written in "%BRENNIK_FOLDER%". 1>&2
goto rights_hint

:delete_failed
echo エラー: "%BRENNIK_FOLDER%" のファイルを削除できませんでした。 1>&2
echo Error: a file in "%BRENNIK_FOLDER%" could not be deleted. 1>&2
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

:copy_differs
echo エラー: 作ったコピーが tarvex.dll と同じではありません。もう一度実行してください。 1>&2
echo Error: a copy made is not identical to tarvex.dll. Run this again. 1>&2
echo 同じ名前のフォルダがあるときは、それを移してください。 1>&2
echo If a folder has the copy's name, move it away. 1>&2
set "BRENNIK_EXIT=5"
goto finish

:no_folder
echo エラー: フォルダ "%BRENNIK_FOLDER%" がありません。何も変更していません。 1>&2
echo Error: the folder "%BRENNIK_FOLDER%" does not exist. Nothing was changed. 1>&2
set "BRENNIK_EXIT=2"
goto finish

:unpacked_archive
echo エラー: このフォルダは配布ファイル（zip）を展開したフォルダで、プラグインフォルダでは 1>&2
echo ありません（配布ファイルに入っている guide-ja.txt などがあります）。何も変更していません。 1>&2
echo Error: this folder is a release archive unpacked, not a plug-in folder (it holds the 1>&2
echo archive's guide-en.txt and the other files). Nothing was changed. 1>&2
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
if exist "%BRENNIK_FOLDER%\tarvex.dll.dll" (
    echo "tarvex.dll.dll" があります。名前を tarvex.dll に直してください。 1>&2
    echo There is a "tarvex.dll.dll": rename it to tarvex.dll. 1>&2
)
set "BRENNIK_EXIT=2"
goto finish

:no_plugin
echo エラー: "%BRENNIK_FOLDER%" に Brennik.auf がありません。何も変更していません。 1>&2
echo Error: there is no Brennik.auf in "%BRENNIK_FOLDER%". Nothing was changed. 1>&2
echo 配布ファイルを展開したフォルダにある install-copies.cmd に、プラグインフォルダをドラッグ＆ドロップしてください。 1>&2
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
echo エラー: フォルダは 1 つだけ指定できます。空白を含むフォルダ名は、全体を二重引用符で囲んでください。 1>&2
echo Error: name one folder only; put a folder name with spaces in double quotes. 1>&2
goto usage

:usage_asked
set "BRENNIK_EXIT=0"
goto usage_text

:usage
set "BRENNIK_EXIT=1"
:usage_text
echo. 1>&2
echo Usage: install-copies.cmd [/install or /uninstall] [/nopause] [FOLDER] 1>&2
echo   FOLDER      プラグインフォルダ（省略時: このファイルのあるフォルダ） 1>&2
echo               the plug-in folder (default: the folder this file is in) 1>&2
echo   /install    インストール / install 1>&2
echo   /uninstall  アンインストール / uninstall 1>&2
echo   /nopause    最後にキーを待たない / do not wait for a key at the end 1>&2
goto finish

:finish
echo.
if defined BRENNIK_PAUSE pause
if defined BRENNIK_CODE_PAGE if not "%BRENNIK_CODE_PAGE%"=="932" chcp %BRENNIK_CODE_PAGE% >nul 2>&1
exit /b %BRENNIK_EXIT%
