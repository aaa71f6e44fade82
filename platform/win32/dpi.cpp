#include "platform/win32/dpi.h"

#include <string>

namespace platform {
namespace {

FARPROC SystemFunction(const wchar_t *dll, const char *name)
{
    HMODULE module = ::GetModuleHandleW(dll);
    if (!module) {
        // From the system's folder only, by its full name: LoadLibraryEx's
        // flag for that needs an update that Windows 7 SP1 may lack.
        std::wstring path(MAX_PATH, L'\0');
        path.resize(::GetSystemDirectoryW(path.data(), MAX_PATH));
        module = ::LoadLibraryW((path + L"\\" + dll).c_str());
    }
    return module ? ::GetProcAddress(module, name) : nullptr;
}

SystemFunctionLookup lookup = nullptr;

// The function name of dll as a pointer of type Function, null where the
// look-up finds none.
template <class Function>
Function Find(const wchar_t *dll, const char *name)
{
    const FARPROC found = lookup ? lookup(dll, name) : SystemFunction(dll, name);
    // By way of a function of no parameters, which a pointer to any
    // function may be cast to without a word from the compiler.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

} // namespace

SystemFunctionLookup SetSystemFunctionLookup(SystemFunctionLookup replacement)
{
    const SystemFunctionLookup replaced = lookup;
    lookup = replacement;
    return replaced;
}

UINT WindowDpi(HWND window)
{
    if (const auto forWindow = Find<UINT(WINAPI *)(HWND)>(L"user32.dll", "GetDpiForWindow"))
        return forWindow(window);
    // MDT_EFFECTIVE_DPI, 0: what the user chose for the monitor.
    constexpr int effectiveDpi = 0;
    using ForMonitor = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    if (const auto forMonitor = Find<ForMonitor>(L"shcore.dll", "GetDpiForMonitor")) {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(forMonitor(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), effectiveDpi, &x, &y)) && x)
            return x;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi, bool menu)
{
    using ForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    if (const auto forDpi = Find<ForDpi>(L"user32.dll", "AdjustWindowRectExForDpi"))
        forDpi(&client, style, menu, exStyle, dpi);
    else
        ::AdjustWindowRectEx(&client, style, menu, exStyle);
    return client;
}

} // namespace platform
