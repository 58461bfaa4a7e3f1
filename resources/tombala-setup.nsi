; The Windows installer: a per-machine install into Program Files, a
; Start-menu entry, and an uninstaller listed in "Apps and features".
; scripts/windows builds it with makensis and defines FILES (the commands
; that install or remove the program's files), OUTFILE, VERSION, SIZE_KB and ICON.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include MUI2.nsh
!include x64.nsh

!define PRODUCT "Zelvan Tombala"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanTombala"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=0 CompanyName "Zelvan"
VIAddVersionKey /LANG=0 FileDescription "${PRODUCT} kurulumu"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 LegalCopyright "Zelvan"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The installer runs as an administrator; the program, and a browser that
; its link opens, must not. Explorer starts it, as the user at the desktop.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsTheUser

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used when the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Turkish"

LangString RUNNING ${LANG_ENGLISH} "${PRODUCT} is running. Close it, then choose Retry."
LangString RUNNING ${LANG_TURKISH} "${PRODUCT} açık. Programı kapatın, sonra Yeniden Dene'yi seçin."

; A running copy holds tombala.exe open: Windows lets no one write or
; delete it, and a reinstall or an uninstall would stop half way or leave
; files behind. Asks until the copy is closed; Cancel, or a silent run,
; ends the installer or uninstaller without touching anything.
!macro WAIT_UNTIL_CLOSED
    ${DoWhile} ${FileExists} "$INSTDIR\tombala.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\tombala.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY retry
        Quit
        retry:
    ${Loop}
!macroend

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function StartAsTheUser
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\tombala.exe"'
FunctionEnd

Section "Install"
    !insertmacro WAIT_UNTIL_CLOSED
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tombala.exe" "" "$INSTDIR\tombala.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zelvan"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tombala.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    !insertmacro WAIT_UNTIL_CLOSED
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !define UNINSTALLING
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Removed only when empty: nothing the user put there is lost.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
