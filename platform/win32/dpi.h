#pragma once

// Pixels per inch on every Windows from 7 SP1 on. The calls that tell them
// per monitor came later: GetDpiForMonitor with Windows 8.1 (in shcore.dll,
// which Windows 7 lacks), GetDpiForWindow and AdjustWindowRectExForDpi with
// Windows 10 1607. A program that imports them does not start on an older
// Windows, so each is looked up by name when it is needed; where one is
// missing, the answer is the one before it gives, down to the system's
// pixels per inch, which Windows 7 has for every monitor.

#include <windows.h>

namespace platform {

// Finds the function name of the system DLL dll; null where this Windows
// has none.
using SystemFunctionLookup = FARPROC (*)(const wchar_t *dll, const char *name);

// Makes lookup find the system's functions from now on, so that tests can
// play an older Windows; null brings back the system's own look-up. Returns
// the look-up it replaces, null for the system's.
SystemFunctionLookup SetSystemFunctionLookup(SystemFunctionLookup lookup);

// The pixels per inch that window is drawn at: its monitor's, or the
// system's before Windows 8.1.
UINT WindowDpi(HWND window);

// The frame of a window of style and exStyle, with a menu bar or not, whose
// client area is client, at dpi pixels per inch. Before Windows 10 1607 the frame
// is that of the system's pixels per inch, which is what the system draws
// there.
RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi, bool menu = false);

} // namespace platform
