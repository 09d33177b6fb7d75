; The Windows installer: installs the game for the current user only (no
; administrator rights) into %LOCALAPPDATA%\Programs\Noughtcross, with a
; Start-menu shortcut and an entry in Settings > Apps whose uninstaller
; removes every file, shortcut and registry key made here.
; scripts/build-windows.sh passes VERSION (3.0), STAGING (the folder the zip
; holds), CUES (a file of two macros, InstallCues and DeleteCues, that name the
; sound cues one by one), ICON and OUTFILE.
; A 64-bit installer, as the game is 64-bit: it runs where the game runs,
; also under a 64-bit-only Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
; The build's file times stay out of the installer: the same files make the
; same installer, and installed files carry the time they were installed.
SetDateSave off
!include MUI2.nsh
!include FileFunc.nsh
!include "${CUES}"

!define NAME "Noughtcross"
!define PUBLISHER "The Noughtcross developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Noughtcross"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; The installer shows the executable's own icon.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-2.0-or-later"

!insertmacro MUI_PAGE_LICENSE "${STAGING}\COPYING"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\noughtcross.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\how-to-play.txt"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The files are named one by one, here and in the uninstaller, so that it
; removes exactly these.
Section "Noughtcross"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGING}\noughtcross.exe"
  !insertmacro InstallCues
  File "${STAGING}\COPYING"
  File "${STAGING}\how-to-play.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\noughtcross.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\noughtcross.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size Settings shows, in kilobytes.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\noughtcross.exe"
  !insertmacro DeleteCues
  Delete "$INSTDIR\COPYING"
  Delete "$INSTDIR\how-to-play.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: files the player put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
