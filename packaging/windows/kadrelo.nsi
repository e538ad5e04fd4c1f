; Kadrelo's installer for 64-bit Windows: for every user of the machine, into
; Program Files, with a Start-menu shortcut and an entry in Apps & features.
; Silent with /S; its uninstaller removes what it installed, and /S there too.
;
; Its pages are Japanese where Windows's display language is Japanese and
; English elsewhere: NSIS picks the first language below that matches the
; user's display language, and the first of all, English, when none does.
;
; Nothing is written while the game runs from the folder (the files in use
; could not be replaced or removed), nor while another of these installers or
; uninstallers runs. Exit codes besides NSIS's own (0 done, 1 cancelled, 2
; aborted):
;   32    the game is running from the folder (ERROR_SHARING_VIOLATION)
;   1618  another Kadrelo setup is running (ERROR_INSTALL_ALREADY_RUNNING)
;
; Made by the build (the target windows_packages), which defines:
;   VERSION    the version players see, such as 1.01
;   PUBLISHER  who makes the game
;   STAGE      the folder the installer takes the program from
;   FILES      a list of the File commands for everything in STAGE
;   UNFILES    the matching Delete and RMDir commands
;   OUTFILE    the installer to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"

!define PRODUCT "Kadrelo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; One name for the installer and the uninstaller, in every session.
!define SETUP_MUTEX "Global\${PRODUCT}-Setup"
!define EXIT_GAME_RUNNING 32
!define EXIT_SETUP_RUNNING 1618

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kadrelo.exe"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ConfirmLeave
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(UninstallFolder)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for every display language not listed.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString GameRunningInstall ${LANG_ENGLISH} \
    "${PRODUCT} is running, so its files cannot be replaced.$\r$\n$\r$\nClose ${PRODUCT}, then choose Retry."
LangString GameRunningInstall ${LANG_JAPANESE} \
    "${PRODUCT} が起動しているため、ファイルを置き換えられません。$\r$\n$\r$\n${PRODUCT} を終了してから［再試行］を選んでください。"
LangString GameRunningUninstall ${LANG_ENGLISH} \
    "${PRODUCT} is running, so its files cannot be removed.$\r$\n$\r$\nClose ${PRODUCT}, then choose Retry."
LangString GameRunningUninstall ${LANG_JAPANESE} \
    "${PRODUCT} が起動しているため、ファイルを削除できません。$\r$\n$\r$\n${PRODUCT} を終了してから［再試行］を選んでください。"
; NSIS's English "Uninstalling from:" is a little wider than its label in
; Wine's Tahoma, and loses its last word.
LangString UninstallFolder ${LANG_ENGLISH} "Folder:"
LangString UninstallFolder ${LANG_JAPANESE} "アンインストール元:"
LangString SetupRunning ${LANG_ENGLISH} \
    "${PRODUCT} Setup is already running. Finish it first."
LangString SetupRunning ${LANG_JAPANESE} \
    "${PRODUCT} のセットアップはすでに実行中です。そちらを先に終えてください。"

; Refuses to go on while another installer or uninstaller of the game runs;
; the mutex is held until this one ends. The uninstaller that an installer runs
; over an earlier version (/UPGRADE) runs inside that installer's hold.
!macro RefuseSecondSetup
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $1 = 183 ; ERROR_ALREADY_EXISTS
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(SetupRunning)" /SD IDOK
        SetErrorLevel ${EXIT_SETUP_RUNNING}
        Quit
    ${EndIf}
!macroend

; Whether the game runs from $INSTDIR: Windows lets no one open a running
; program's file for writing. $0 is 1 if it runs, else 0. Opening it changes
; nothing in it.
!macro GameRunningFunction un
Function ${un}IsGameRunning
    StrCpy $0 0
    ${If} ${FileExists} "$INSTDIR\kadrelo.exe"
        ClearErrors
        FileOpen $1 "$INSTDIR\kadrelo.exe" a
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
FunctionEnd

; Asks the player to close the game until it is closed: $0 is 0 then, or 1 if
; they cancelled. Silent, it does not ask: $0 is 1 while the game runs.
Function ${un}AskToCloseGame
    Exch $2 ; the message
    retry:
        Call ${un}IsGameRunning
        IntCmp $0 0 done
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION $2 /SD IDCANCEL IDRETRY retry
    done:
    Pop $2
FunctionEnd
!macroend
!insertmacro GameRunningFunction ""
!insertmacro GameRunningFunction "un."

; Silent, a running game ends the installer before it writes anything.
!macro QuitWhileGameRunsSilently un
    ${If} ${Silent}
        Call ${un}IsGameRunning
        ${If} $0 = 1
            SetErrorLevel ${EXIT_GAME_RUNNING}
            Quit
        ${EndIf}
    ${EndIf}
!macroend

Function .onInit
    SetShellVarContext all
    SetRegView 64
    !insertmacro RefuseSecondSetup
    !insertmacro QuitWhileGameRunsSilently ""
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/UPGRADE" $R1
    ${If} ${Errors}
        !insertmacro RefuseSecondSetup
    ${EndIf}
    !insertmacro QuitWhileGameRunsSilently "un."
FunctionEnd

; The folder chosen: the player closes the game there before anything is
; written, or stays on the page.
Function DirectoryLeave
    Push "$(GameRunningInstall)"
    Call AskToCloseGame
    ${If} $0 = 1
        Abort
    ${EndIf}
FunctionEnd

Function un.ConfirmLeave
    Push "$(GameRunningUninstall)"
    Call un.AskToCloseGame
    ${If} $0 = 1
        Abort
    ${EndIf}
FunctionEnd

; The game started again between the page and the files: nothing is written.
!macro StopIfGameRuns un message
    Push "$(${message})"
    Call ${un}AskToCloseGame
    ${If} $0 = 1
        SetErrorLevel ${EXIT_GAME_RUNNING}
        Abort
    ${EndIf}
!macroend

Section "Kadrelo"
    !insertmacro StopIfGameRuns "" GameRunningInstall
    ; What an earlier version installed goes first, by its own uninstaller's
    ; list, so that none of its files that this one no longer has (a font
    ; under another name) is left behind, where the game would load it.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ExecWait '"$INSTDIR\uninstall.exe" /S /UPGRADE _?=$INSTDIR' $0
        ${If} $0 <> 0
            SetErrorLevel $0
            Abort
        ${EndIf}
    ${EndIf}
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kadrelo.exe" "" "$INSTDIR\kadrelo.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kadrelo.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; Apps & features shows the size in kilobytes.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    !insertmacro StopIfGameRuns "un." GameRunningUninstall
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only if empty: a folder the player chose may hold files of their own.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
