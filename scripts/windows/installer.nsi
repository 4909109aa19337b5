; roundedit's installer: makensis -DVERSION=1.0.0 -DSOURCE=STAGED_FOLDER
; -DOUTFILE=roundedit-1.0.0-setup.exe installer.nsi (scripts/windows/package.sh).
; Silent with /S, as its uninstaller.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\roundedit"

Name "roundedit ${VERSION}"
OutFile "${OUTFILE}"
Icon "${SOURCE}\share\roundedit\roundedit.ico"
UninstallIcon "${SOURCE}\share\roundedit\roundedit.ico"
InstallDir "$PROGRAMFILES64\roundedit"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "roundedit"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the editor in the user's own folder of rounds,
  ; where its saves go; the pictures come from the installation.
  SetShellVarContext current
  CreateDirectory "$DOCUMENTS\roundedit"
  SetOutPath "$DOCUMENTS\roundedit"
  CreateShortCut "$SMPROGRAMS\roundedit.lnk" "$INSTDIR\bin\roundedit.exe" "" \
    "$INSTDIR\share\roundedit\roundedit.ico" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "roundedit"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "roundedit developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\share\roundedit\roundedit.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Everything the installer put in place goes; the rounds in
; Documents\roundedit are the user's and stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\roundedit.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
