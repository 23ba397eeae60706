; SPDX-FileCopyrightText: 2026 Fuwariko developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The Windows installer: for the current user only (no administrator needed, so a child's own
; account can have it), into that user's programs folder, with a Start-menu shortcut, a desktop
; one if wanted, and an uninstaller in the list of installed apps. /S installs (and, given to the
; uninstaller, removes) without a question.
; makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=folder -DICON=... -DWELCOME=picture.bmp
;     -DLICENCE=... -DSOURCE=name-of-the-source.zip -DOUTFILE=...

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
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\fuwariko.exe"

; The first page, for the parent who runs it: what is installed, where, and for whom.
!define MUI_WELCOMEPAGE_TITLE "${NAME}のセットアップ"
!define MUI_WELCOMEPAGE_TEXT "小さな子どもが、かんたんな足し算を練習するプログラムです。くみあわせ練習、くりかえし練習、20 問のテストがあります。$\r$\n$\r$\nいま Windows を使っている人のためだけに、その人のフォルダー（AppData\Local\Programs\Fuwariko）へインストールします。管理者の権限はいりません。ほかの人にも使わせるときは、その人のアカウントでもう一度このセットアップを実行してください。$\r$\n$\r$\nスタートメニューに「${NAME}」ができます。消すときは、Windows の設定の「アプリ」から選びます。$\r$\n$\r$\n$_CLICK"
; The list of parts takes the page's whole width, the description the line below it: beside
; the description box the list has room for the desktop shortcut's name in the Gothic Japanese
; Windows has, but not in the wider ones that stand in for it elsewhere.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_CUSTOMFUNCTION_GUIINIT WidenButtons
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.WidenButtons
; The uninstaller's page, in the words of the button it names (the stock one has half-width
; letters, and its sentence is passive).
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NAME}を、次のフォルダーから削除します。$\r$\n「アンインストール」をクリックすると始まります。"
; The folder's label, which has one short line beside the folder (the stock "アンインストール元:"
; does not fit there at 150 % in a wider Gothic).
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "フォルダー:"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

UninstallButtonText "アンインストール"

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
    File "${STAGE}\fonts\fuwariko-gothic.ttf"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\GPL-3.0-or-later.txt"
    File "${STAGE}\licences\CC-BY-SA-4.0.txt"
    File "${STAGE}\licences\Qt-LGPL-3.0-only.txt"
    File "${STAGE}\licences\IPA-font.txt"
    File "${STAGE}\licences\Fuwariko-Gothic.txt"
    File "${STAGE}\licences\CC-BY-3.0.txt"
    File "${STAGE}\licences\voice.txt"
    SetOutPath "$INSTDIR\source"
    File "${STAGE}\source\${SOURCE}"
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

; The buttons at the foot of every page, wider than the stock 50 dialog units: those fit
; "インストール(I)" in the Gothic that Japanese Windows has, but not in the wider ones that stand
; in for it elsewhere (Wine's among them); the installer's by a third, the uninstaller's, whose
; "アンインストール" is longer, by a half. Cancel keeps its right edge, the other two move left
; beside it, in line as before.
!macro WIDEN_BUTTONS NUMERATOR DENOMINATOR
    System::Call "*(i 0, i 0, i 0, i 0) p .r9"
    StrCpy $8 1
    ; From the right: Cancel (2), Next (1), Back (3).
    !insertmacro WIDEN_BUTTON 2 ${NUMERATOR} ${DENOMINATOR}
    !insertmacro WIDEN_BUTTON 1 ${NUMERATOR} ${DENOMINATOR}
    !insertmacro WIDEN_BUTTON 3 ${NUMERATOR} ${DENOMINATOR}
    System::Free $9
!macroend
!macro WIDEN_BUTTON ID NUMERATOR DENOMINATOR
    GetDlgItem $0 $HWNDPARENT ${ID}
    System::Call "user32::GetWindowRect(p r0, p r9)"
    System::Call "user32::MapWindowPoints(p 0, p $HWNDPARENT, p r9, i 2)"
    System::Call "*$9(i .r1, i .r2, i .r3, i .r4)"
    ; $5 the width, $6 the new one, $7 how far the left edge moves: the growth of this button
    ; and of those right of it ($8 counts them).
    IntOp $5 $3 - $1
    IntOp $6 $5 * ${NUMERATOR}
    IntOp $6 $6 / ${DENOMINATOR}
    IntOp $7 $6 - $5
    IntOp $7 $7 * $8
    IntOp $1 $1 - $7
    IntOp $4 $4 - $2
    ; SWP_NOZORDER | SWP_NOACTIVATE
    System::Call "user32::SetWindowPos(p r0, p 0, i r1, i r2, i r6, i r4, i 0x14)"
    IntOp $8 $8 + 1
!macroend
Function WidenButtons
    !insertmacro WIDEN_BUTTONS 4 3
FunctionEnd
Function un.WidenButtons
    !insertmacro WIDEN_BUTTONS 3 2
FunctionEnd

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
    Delete "$INSTDIR\licences\Fuwariko-Gothic.txt"
    Delete "$INSTDIR\licences\CC-BY-3.0.txt"
    Delete "$INSTDIR\licences\voice.txt"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\source\${SOURCE}"
    RMDir "$INSTDIR\source"
    Delete "$INSTDIR\fonts\fuwariko-gothic.ttf"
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
