/*
 * Converts layout lengths and picture scales to a window's pixels per inch, and measures window
 * frames at them.
 */
#include "ui/win32/dpi.h"

#include "platform/win32/dpi.h"

#include <algorithm>

UINT DpiOf(HWND window)
{
    return platform::WindowDpi(window);
}

SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, bool menu, UINT dpi)
{
    const RECT frame = platform::FrameForClient({0, 0, client.cx, client.cy}, style, exStyle, dpi, menu);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int Scaled(int pixels, UINT dpi)
{
    return ::MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

int PictureScale(UINT dpi)
{
    // Adding half of 96 rounds to the nearest whole scale: 120 gives 168 / 96 = 1, and 144 gives
    // 192 / 96 = 2.
    return std::max(1, (static_cast<int>(dpi) + USER_DEFAULT_SCREEN_DPI / 2) / USER_DEFAULT_SCREEN_DPI);
}
