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
; The files go in without their times (installed, they are dated by the install), so that the
; installer is the same bytes whenever it is made from the same game.
SetDateSave off

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pylons"
; Saved games open with the game: its own file type, for the .WIM files.
!define PROGID "Pylons.SavedGame"
!define CLASSES "Software\Classes"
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
; Started as the player, not with the installer's rights: through the shell, which runs it as
; the desktop's own user.
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsPlayer

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages in the system's language where the installer has it, in English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Greek"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "Turkish"
!insertmacro MUI_LANGUAGE "Ukrainian"
LangString StartPylons ${LANG_ENGLISH} "Start Pylons"
LangString StartPylons ${LANG_CZECH} "Spustit Pylons"
LangString StartPylons ${LANG_DUTCH} "Pylons starten"
LangString StartPylons ${LANG_GERMAN} "Pylons starten"
LangString StartPylons ${LANG_GREEK} "Εκκίνηση του Pylons"
LangString StartPylons ${LANG_SPANISH} "Iniciar Pylons"
LangString StartPylons ${LANG_FRENCH} "Lancer Pylons"
LangString StartPylons ${LANG_ITALIAN} "Avvia Pylons"
LangString StartPylons ${LANG_POLISH} "Uruchom Pylons"
LangString StartPylons ${LANG_PORTUGUESEBR} "Iniciar o Pylons"
LangString StartPylons ${LANG_RUSSIAN} "Запустить Pylons"
LangString StartPylons ${LANG_TURKISH} "Pylons'u başlat"
LangString StartPylons ${LANG_UKRAINIAN} "Запустити Pylons"
LangString SavedGame ${LANG_ENGLISH} "Pylons saved game"
LangString SavedGame ${LANG_CZECH} "Uložená hra Pylons"
LangString SavedGame ${LANG_DUTCH} "Opgeslagen Pylons-spel"
LangString SavedGame ${LANG_GERMAN} "Gespeichertes Pylons-Spiel"
LangString SavedGame ${LANG_GREEK} "Αποθηκευμένο παιχνίδι Pylons"
LangString SavedGame ${LANG_SPANISH} "Partida guardada de Pylons"
LangString SavedGame ${LANG_FRENCH} "Partie enregistrée de Pylons"
LangString SavedGame ${LANG_ITALIAN} "Partita salvata di Pylons"
LangString SavedGame ${LANG_POLISH} "Zapisana gra Pylons"
LangString SavedGame ${LANG_PORTUGUESEBR} "Jogo salvo do Pylons"
LangString SavedGame ${LANG_RUSSIAN} "Сохранённая игра Pylons"
LangString SavedGame ${LANG_TURKISH} "Kaydedilmiş Pylons oyunu"
LangString SavedGame ${LANG_UKRAINIAN} "Збережена гра Pylons"

Function StartAsPlayer
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\Pylons.exe"'
FunctionEnd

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

  ; The saved games' type, with the game's icon, opened by the game; .WIM made its own where no
  ; other program has it, and offered among the programs to open it with in any case.
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "$(SavedGame)"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\Pylons.exe,0"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\Pylons.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.WIM\OpenWithProgids" "${PROGID}" ""
  ReadRegStr $0 HKLM "${CLASSES}\.WIM" ""
  StrCmp $0 "" own_wim
  StrCmp $0 "${PROGID}" own_wim keep_wim
  own_wim:
    WriteRegStr HKLM "${CLASSES}\.WIM" "" "${PROGID}"
  keep_wim:
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Pylons.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: a HiScore.Dat or a saved game a player kept here stays, and so its folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Pylons.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The saved games' type, exactly as the installer made it.
  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  DeleteRegValue HKLM "${CLASSES}\.WIM\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.WIM\OpenWithProgids"
  ReadRegStr $0 HKLM "${CLASSES}\.WIM" ""
  StrCmp $0 "${PROGID}" 0 other_wim
    DeleteRegValue HKLM "${CLASSES}\.WIM" ""
  other_wim:
  DeleteRegKey /ifempty HKLM "${CLASSES}\.WIM"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
