// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: the monitor's own dots per inch. The millimetres that Windows gives for a screen
// (GetDeviceCaps, which Qt reads) are worked out from 96 per inch for the display drivers of
// today; the raw dots per inch of GetDpiForMonitor (Windows 8.1 and later) are the monitor's
// measure of itself, from its EDID.

#include <windows.h>

#include <QWidget>
#include <QWindow>

#include "platform/platform.h"

namespace platform {
namespace {

// shellscalingapi.h's MDT_RAW_DPI.
constexpr int kRawDotsPerInch = 2;

using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// Looked up in shcore.dll at run time: a Windows without it (before 8.1) says nothing.
GetDpiForMonitorCall GetDpiForMonitorOrNull() {
    static const GetDpiForMonitorCall call = [] {
        const HMODULE shcore = LoadLibraryW(L"shcore.dll");
        const FARPROC found =
            shcore != nullptr ? GetProcAddress(shcore, "GetDpiForMonitor") : nullptr;
        return reinterpret_cast<GetDpiForMonitorCall>(reinterpret_cast<void (*)()>(found));
    }();
    return call;
}

}  // namespace

double PixelsPerInch(const QWidget* window) {
    const QWindow* handle = window != nullptr ? window->window()->windowHandle() : nullptr;
    const GetDpiForMonitorCall getDpi = GetDpiForMonitorOrNull();
    if (handle == nullptr || getDpi == nullptr) {
        return 0;
    }
    const HMONITOR monitor =
        MonitorFromWindow(reinterpret_cast<HWND>(handle->winId()), MONITOR_DEFAULTTONEAREST);
    UINT x = 0;
    UINT y = 0;
    if (monitor == nullptr || FAILED(getDpi(monitor, kRawDotsPerInch, &x, &y)) || x == 0) {
        return 0;
    }
    // Device pixels to the inch; the window's logical pixels are devicePixelRatio of them.
    return x / handle->devicePixelRatio();
}

}  // namespace platform
