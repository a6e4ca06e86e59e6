; The Windows installer: Pylons for all users in Program Files\Pylons, a Start-menu shortcut,
; and an entry in the system's list of installed apps, its pages in English, Dutch, German or
; French as the system's language asks. Both it and its uninstaller run silently
; with /S. The uninstaller takes away what the installer put there and nothing else: every
; player's scores (%APPDATA%\Pylons) and saved games stay.
;
;   makensis -DVERSION=1.0 -DEXE=Pylons.exe -DLICENSE=LICENSE -DICON=pylons.ico
;            -DOUTFILE=Pylons-1.0-setup.exe pylons.nsi

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pylons"
!define PUBLISHER "Wim Kolckenberger"

Name "Pylons"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pylons"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Pylons ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Pylons"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Pylons installer"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "MIT license"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pylons.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartPylons)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages in the system's language where the installer has it, in English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
LangString StartPylons ${LANG_ENGLISH} "Start Pylons"
LangString StartPylons ${LANG_DUTCH} "Pylons starten"
LangString StartPylons ${LANG_GERMAN} "Pylons starten"
LangString StartPylons ${LANG_FRENCH} "Lancer Pylons"

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Pylons"
  SetOutPath "$INSTDIR"
  File "/oname=Pylons.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Pylons.lnk" "$INSTDIR\Pylons.exe" "" "$INSTDIR\Pylons.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pylons"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pylons.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Pylons.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: a HiScore.Dat or a saved game a player kept here stays, and so its folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Pylons.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
