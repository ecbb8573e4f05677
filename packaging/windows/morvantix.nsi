; Morvantix's installer for Windows, built on Debian by scripts/windows-package.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=8.2.10 -DPROGRAMS=<folder of the .exe files>
;            -DOUTFILE=<installer.exe> packaging/windows/morvantix.nsi
; It installs for the user alone, without administrator rights, and its
; uninstaller takes away what it added and nothing else: the journals
; (%LOCALAPPDATA%\Morvantix), the settings and presets (%APPDATA%\Morvantix)
; are the user's and stay.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | PROGRAMS | OUTFILE
  !error "makensis needs -DVERSION=, -DPROGRAMS= and -DOUTFILE="
!endif

!define APP "Morvantix"
!define VERB_TEXT "Morvantix로 이름 바꾸기"
; Explorer's verb, the same key under files (*) and folders (Directory).
!define VERB_KEY "shell\Morvantix"
!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\Morvantix"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Morvantix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1042 "ProductName" "${APP}"
VIAddVersionKey /LANG=1042 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "FileDescription" "${APP} ${VERSION} 설치"
VIAddVersionKey /LANG=1042 "LegalCopyright" "Morvantix developers"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\morvantix.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

; The verb on one class of items: a command-line verb that Explorer offers
; for a selection of up to 100 items, starting the program once for each.
!macro AddVerb CLASS
  WriteRegStr HKCU "Software\Classes\${CLASS}\${VERB_KEY}" "" "${VERB_TEXT}"
  WriteRegStr HKCU "Software\Classes\${CLASS}\${VERB_KEY}" "Icon" "$INSTDIR\morvantix.exe,0"
  WriteRegStr HKCU "Software\Classes\${CLASS}\${VERB_KEY}" "MultiSelectModel" "Player"
  WriteRegStr HKCU "Software\Classes\${CLASS}\${VERB_KEY}\command" "" \
    '"$INSTDIR\morvantix.exe" --explorer "%1"'
!macroend

; Takes the verb away, and the keys above it when nothing else is left in them.
!macro RemoveVerb CLASS
  DeleteRegKey HKCU "Software\Classes\${CLASS}\${VERB_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\${CLASS}\shell"
  DeleteRegKey /ifempty HKCU "Software\Classes\${CLASS}"
!macroend

Section "Morvantix"
  SetShellVarContext current
  ; %LOCALAPPDATA%\Programs and the user's list of programs to uninstall may
  ; be new: then the uninstaller takes them away again, when nothing else is in them.
  ClearErrors
  EnumRegKey $0 HKCU "${UNINSTALL_LIST}" 0
  ${If} ${Errors}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeUninstallList" 1
  ${EndIf}
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder" 1
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\morvantix.exe"
  File "${PROGRAMS}\morvantix-cli.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Morvantix.lnk" "$INSTDIR\morvantix.exe" "" \
    "$INSTDIR\morvantix.exe" 0 SW_SHOWNORMAL "" "${VERB_TEXT}"

  !insertmacro AddVerb "*"
  !insertmacro AddVerb "Directory"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Morvantix developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvantix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only the files installed: whatever else is in the folder is someone's.
  Delete "$INSTDIR\morvantix.exe"
  Delete "$INSTDIR\morvantix-cli.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder"
  ${If} $0 == 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}

  Delete "$SMPROGRAMS\Morvantix.lnk"
  !insertmacro RemoveVerb "*"
  !insertmacro RemoveVerb "Directory"
  ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "MadeUninstallList"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $1 == 1
    DeleteRegKey /ifempty HKCU "${UNINSTALL_LIST}"
  ${EndIf}
SectionEnd
