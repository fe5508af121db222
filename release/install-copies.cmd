@echo off
rem Brennik install helper: makes the numbered copies of the filter body that a
rem Brennik build loads beside tarvex.dll, tarvex-2.dll up to tarvex-N.dll.
rem
rem   install-copies.cmd WORKERS [FOLDER]
rem
rem WORKERS  worker count of the Brennik build in use: 2, 3 or 4
rem FOLDER   the host's plug-in folder with Brennik.auf and tarvex.dll
rem          (default: the current folder)
rem
rem Only tarvex-2.dll .. tarvex-N.dll are written (replaced when present); no
rem other file is created, changed or removed.
rem Exit codes: 0 done, 1 wrong arguments, 2 no folder or no tarvex.dll,
rem 3 a copy could not be written.
rem
rem The file stays ASCII: cmd.exe reads a batch file in the console's code page.
rem The folder name is only ever expanded inside double quotes, where spaces,
rem parentheses, "&" and "!" are plain characters.

setlocal EnableExtensions DisableDelayedExpansion

if not "%~3"=="" goto too_many
if "%~1"=="2" goto workers_ok
if "%~1"=="3" goto workers_ok
if "%~1"=="4" goto workers_ok
goto bad_workers

:workers_ok
set "BRENNIK_WORKERS=%~1"
set "BRENNIK_FOLDER=%~2"
if "%~2"=="" set "BRENNIK_FOLDER=."
rem The "\." makes a trailing backslash and a drive root come out alike.
for %%I in ("%BRENNIK_FOLDER%\.") do set "BRENNIK_FOLDER=%%~fI"

if not exist "%BRENNIK_FOLDER%\" goto no_folder
if not exist "%BRENNIK_FOLDER%\tarvex.dll" goto no_body

for /l %%k in (2,1,%BRENNIK_WORKERS%) do (
    copy /y /b "%BRENNIK_FOLDER%\tarvex.dll" "%BRENNIK_FOLDER%\tarvex-%%k.dll" >nul
    if errorlevel 1 goto copy_failed
    echo Made tarvex-%%k.dll
)
echo Done: "%BRENNIK_FOLDER%" now holds tarvex.dll and tarvex-2.dll to tarvex-%BRENNIK_WORKERS%.dll
echo for the Brennik build with %BRENNIK_WORKERS% workers.
exit /b 0

:copy_failed
echo install-copies: could not write a copy of tarvex.dll in "%BRENNIK_FOLDER%". 1>&2
echo Close the host application, check that the folder is writable, then run this again. 1>&2
exit /b 3

:no_folder
echo install-copies: the folder "%BRENNIK_FOLDER%" does not exist. 1>&2
exit /b 2

:no_body
echo install-copies: there is no tarvex.dll in "%BRENNIK_FOLDER%". 1>&2
echo Put the filter body tarvex.dll beside Brennik.auf first, then run this again. 1>&2
echo Nothing was changed. 1>&2
exit /b 2

:bad_workers
echo install-copies: the worker count must be 2, 3 or 4. 1>&2
goto usage

:too_many
echo install-copies: too many arguments; put a folder name with spaces in quotes. 1>&2
goto usage

:usage
echo. 1>&2
echo Usage: install-copies.cmd WORKERS [FOLDER] 1>&2
echo   WORKERS  2, 3 or 4: the worker count of the Brennik build you installed 1>&2
echo   FOLDER   the plug-in folder holding Brennik.auf and tarvex.dll 1>&2
echo            (default: the current folder) 1>&2
echo Makes tarvex-2.dll up to tarvex-WORKERS.dll as copies of tarvex.dll. 1>&2
echo Example: install-copies.cmd 3 "C:\Video\Plugins" 1>&2
exit /b 1
