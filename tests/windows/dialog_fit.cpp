// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether every text of the installer's current page is whole in its control, measured as the
// controls draw it: in the installer's font at the display's scale, against the control's own
// size. Run beside the installer, in the same Wine prefix or Windows session.
//
// usage: dialog_fit.exe FACE POINTS
//   FACE and POINTS: the installer's dialog font (its language file's). The page titles of the
//   first and last pages are measured in that face at 12 points, bold, and the header's title in
//   bold, as the installer draws them.
// Prints one line per visible text control: "ok" or "CUT", its class, its size and the size its
// text needs, and the text; check boxes also with their state (1 ticked) and a tree view's items
// with theirs (the list's state image: it changes when an item is ticked or unticked), so that a
// caller can also tell from the lines which page is up and what it holds. Exit status: 0 when every
// text fits, 1 when one is cut, 2 when no installer window is up or it does not answer.
//
// Checked: push buttons, check boxes, radio buttons and group boxes (one line each unless
// multi-line), static texts (wrapped at words, as they wrap), and the items of tree views (the
// list of parts: each item's text inside the list's width). Edit boxes and the licence text
// scroll, so they are not checked.

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Fonts {
    HFONT normal;
    HFONT bold;
    HFONT title;
};

struct Check {
    Fonts fonts;
    HDC dc;
    int cut = 0;
    int checked = 0;
    bool busy = false;  // a control did not answer in time
};

constexpr int kHeaderTitle = 1037;  // the bold title in the header of the inner pages

std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            out += " / ";
            continue;
        }
        char buffer[8];
        int n = WideCharToMultiByte(CP_UTF8, 0, &c, 1, buffer, sizeof buffer, nullptr, nullptr);
        out.append(buffer, n);
    }
    return out;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// WM_GETTEXT rather than GetWindowText, which for another process's window gives only its
// creation caption, not what it shows now; with a time limit, since a window whose
// thread is busy (the installer starting up, copying) answers late or not at all.
bool TextOf(HWND window, std::wstring& text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 500, &length)) {
        return false;
    }
    text.assign(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 500, &copied)) {
        return false;
    }
    text.resize(copied);
    return true;
}

// The size the text needs when drawn with `flags` (DT_CALCRECT added) at most `width` wide.
SIZE Needed(Check& check, HFONT font, const std::wstring& text, UINT flags, int width) {
    SelectObject(check.dc, font);
    RECT rect = {0, 0, width, 0};
    DrawTextW(check.dc, text.c_str(), static_cast<int>(text.size()), &rect, flags | DT_CALCRECT);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void Report(Check& check, bool fits, const std::wstring& kind, SIZE have, SIZE need,
            const std::wstring& text) {
    ++check.checked;
    if (!fits)
        ++check.cut;
    std::printf("%s %s %ldx%ld needs %ldx%ld: %s\n", fits ? "ok" : "CUT", Utf8(kind).c_str(),
                have.cx, have.cy, need.cx, need.cy, Utf8(text).c_str());
}

void CheckTree(Check& check, HWND tree) {
    RECT client;
    GetClientRect(tree, &client);
    DWORD process = 0;
    GetWindowThreadProcessId(tree, &process);
    HANDLE handle =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (handle == nullptr)
        return;
    // TVM_GETITEMRECT and TVM_GETITEMW read and write memory of the list's own process.
    struct Shared {
        RECT rect;
        TVITEMW item;
        wchar_t text[256];
    };
    auto* remote = static_cast<Shared*>(
        VirtualAllocEx(handle, nullptr, sizeof(Shared), MEM_COMMIT, PAGE_READWRITE));
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (item != nullptr) {
        Shared local = {};
        std::memcpy(&local.rect, &item, sizeof item);  // the item in, its box out
        local.item.mask = TVIF_TEXT | TVIF_STATE;
        local.item.stateMask = TVIS_STATEIMAGEMASK;
        local.item.hItem = item;
        local.item.pszText = remote->text;
        local.item.cchTextMax = 256;
        WriteProcessMemory(handle, remote, &local, sizeof local, nullptr);
        SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&remote->rect));
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&remote->item));
        ReadProcessMemory(handle, remote, &local, sizeof local, nullptr);
        std::wstring text = local.text;
        SIZE need = Needed(check, check.fonts.normal, text, DT_SINGLELINE | DT_NOPREFIX, 0);
        // The item's box is its text's, from the check box on; it must end inside the list.
        bool fits = local.rect.right <= client.right && local.rect.left + need.cx <= client.right;
        std::wstring kind = L"tree item state " + std::to_wstring(local.item.state >> 12);
        Report(check, fits, kind, {client.right, client.bottom},
               {local.rect.left + need.cx, local.rect.bottom - local.rect.top}, text);
        item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
    }
    VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    CloseHandle(handle);
}

BOOL CALLBACK CheckControl(HWND window, LPARAM data) {
    auto& check = *reinterpret_cast<Check*>(data);
    if (!IsWindowVisible(window))
        return TRUE;
    std::wstring kind = ClassOf(window);
    if (kind == WC_TREEVIEWW) {
        CheckTree(check, window);
        return TRUE;
    }
    std::wstring text;
    if (!TextOf(window, text)) {
        check.busy = true;
        return FALSE;
    }
    if (text.empty())
        return TRUE;
    RECT client;
    GetClientRect(window, &client);
    SIZE have = {client.right, client.bottom};
    LONG style = GetWindowLongW(window, GWL_STYLE);
    int dpi = GetDeviceCaps(check.dc, LOGPIXELSX);
    if (kind == L"Button") {
        LONG type = style & BS_TYPEMASK;
        UINT flags = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        if (type == BS_GROUPBOX) {
            SIZE need = Needed(check, check.fonts.normal, text, DT_SINGLELINE, 0);
            // The frame's line leaves room on both sides of its caption.
            int margin = MulDiv(16, dpi, 96);
            Report(check, need.cx + margin <= have.cx, L"group", have, need, text);
        } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            SIZE need = Needed(check, check.fonts.normal, text, flags, have.cx);
            // Inside the button's raised edge, with a pixel of air either side.
            int margin = 2 * GetSystemMetrics(SM_CXEDGE) + 2;
            bool fits = need.cx + margin <= have.cx && need.cy <= have.cy;
            Report(check, fits, L"button", have, need, text);
        } else {
            // Check boxes and radio buttons: the box, a gap, then the text.
            int box = GetSystemMetrics(SM_CXMENUCHECK) + MulDiv(4, dpi, 96);
            SIZE need = Needed(check, check.fonts.normal, text, flags, have.cx - box);
            bool fits = need.cx + box <= have.cx && need.cy <= have.cy;
            auto state = SendMessageW(window, BM_GETCHECK, 0, 0);
            Report(check, fits, L"check box state " + std::to_wstring(state), have, need, text);
        }
    } else if (kind == L"Static") {
        LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
            type != SS_LEFTNOWORDWRAP) {
            return TRUE;  // pictures, frames and lines
        }
        HFONT font = check.fonts.normal;
        if (GetDlgCtrlID(window) == kHeaderTitle)
            font = check.fonts.bold;
        // The first text beside the picture of the first and last pages is their title.
        HWND before = GetWindow(window, GW_HWNDPREV);
        if (before != nullptr && ClassOf(before) == L"Static" &&
            (GetWindowLongW(before, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
            font = check.fonts.title;
        }
        UINT flags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        flags |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
        SIZE need = Needed(check, font, text, flags, have.cx);
        Report(check, need.cx <= have.cx && need.cy <= have.cy, L"text", have, need, text);
    }
    return TRUE;
}

BOOL CALLBACK FindInstaller(HWND window, LPARAM data) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
        process != GetCurrentProcessId()) {
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    return TRUE;
}

HFONT Font(const wchar_t* face, int points, int weight, int dpi) {
    return CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, face);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dialog_fit.exe FACE POINTS\n");
        return 2;
    }
    SetProcessDPIAware();
    HWND installer = nullptr;
    EnumWindows(FindInstaller, reinterpret_cast<LPARAM>(&installer));
    if (installer == nullptr) {
        std::printf("no installer window\n");
        return 2;
    }
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    int points = _wtoi(argv[2]);
    Check check{{Font(argv[1], points, FW_NORMAL, dpi), Font(argv[1], points, FW_BOLD, dpi),
                 Font(argv[1], 12, FW_BOLD, dpi)},
                CreateCompatibleDC(screen)};
    std::printf("display at %d dpi\n", dpi);
    EnumChildWindows(installer, CheckControl, reinterpret_cast<LPARAM>(&check));
    if (check.busy) {
        std::printf("the installer is busy\n");
        return 2;
    }
    std::printf("%d texts checked, %d cut\n", check.checked, check.cut);
    return check.cut == 0 ? 0 : 1;
}
