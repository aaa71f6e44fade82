#pragma once

// Pixels per inch for the level window and the tooltip: the system's calls
// for them, and pixels of the layout, laid out at 96 per inch, scaled.

#include <windows.h>

// The pixels per inch of window's monitor.
UINT DpiOf(HWND window);

// The size of a window's frame, style and exStyle, with a menu bar or not,
// around a client area of client at dpi pixels per inch.
SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, bool menu, UINT dpi);

// pixels at 96 pixels per inch, at dpi.
int Scaled(int pixels, UINT dpi);

// The whole number of the screen's pixels across that a pixel of a picture
// takes at dpi, at least 1: the picture's cells stay sharp only when every
// pixel of it becomes the same number of the screen's.
int PictureScale(UINT dpi);
