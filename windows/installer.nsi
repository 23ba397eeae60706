; SPDX-FileCopyrightText: 2026 Fuwariko developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The Windows installer: for the current user only (no administrator needed, so a child's own
; account can have it), into that user's programs folder, with a Start-menu shortcut, a desktop
; one if wanted, and an uninstaller in the list of installed apps. /S installs (and, given to the
; uninstaller, removes) without a question.
; makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=folder -DICON=... -DLICENCE=... -DOUTFILE=...

; A 64-bit installer for the 64-bit program: it also runs where no 32-bit Windows layer is.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define NAME "ふわりこ計算練習"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fuwariko"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Fuwariko"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\fuwariko.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "${NAME} セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "Fuwariko developers"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "2026 Fuwariko developers, GPL-3.0-or-later"

Section "!${NAME}" SecProgram
    SectionIn RO
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}\fuwariko.exe"
    File "${STAGE}\licence.txt"
    SetOutPath "$INSTDIR\fonts"
    File "${STAGE}\fonts\ipagp.ttf"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\GPL-3.0-or-later.txt"
    File "${STAGE}\licences\CC-BY-SA-4.0.txt"
    File "${STAGE}\licences\Qt-LGPL-3.0-only.txt"
    File "${STAGE}\licences\IPA-font.txt"
    File "${STAGE}\licences\CC-BY-3.0.txt"
    File "${STAGE}\licences\voice.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\fuwariko.exe"

    WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\fuwariko.exe"
    WriteRegStr HKCU "${KEY}" "Publisher" "Fuwariko developers"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
    SectionGetSize ${SecProgram} $0
    WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
SectionEnd

Section /o "デスクトップにショートカット" SecDesktop
    SetShellVarContext current
    CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\fuwariko.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "プログラムと、スタートメニューのショートカット。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "デスクトップからも始められるようにします。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only the files the installer put there go; a folder is removed only once it is empty.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$DESKTOP\${NAME}.lnk"
    Delete "$INSTDIR\licences\GPL-3.0-or-later.txt"
    Delete "$INSTDIR\licences\CC-BY-SA-4.0.txt"
    Delete "$INSTDIR\licences\Qt-LGPL-3.0-only.txt"
    Delete "$INSTDIR\licences\IPA-font.txt"
    Delete "$INSTDIR\licences\CC-BY-3.0.txt"
    Delete "$INSTDIR\licences\voice.txt"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\fonts\ipagp.ttf"
    RMDir "$INSTDIR\fonts"
    Delete "$INSTDIR\fuwariko.exe"
    Delete "$INSTDIR\licence.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's programs folder, if the install was what made it.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${KEY}"
SectionEnd
