#include "ui/win32/dpi.h"

#include <algorithm>

UINT DpiOf(HWND window)
{
    return ::GetDpiForWindow(window);
}

SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, bool menu, UINT dpi)
{
    RECT frame{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&frame, style, menu, exStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int Scaled(int pixels, UINT dpi)
{
    return ::MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

int PictureScale(UINT dpi)
{
    return std::max(1, (static_cast<int>(dpi) + USER_DEFAULT_SCREEN_DPI / 2) / USER_DEFAULT_SCREEN_DPI);
}
