/*
 * Keeps an RGB picture in a DIB section and draws it enlarged, with helpers for the frames that go
 * over it. The constructor fills the bitmap through Update, which can later rewrite just a part,
 * and Draw only reads it. A null bitmap_ marks a failed creation, and the methods that touch the
 * bitmap test for it first.
 */
#include "ui/win32/picture_bitmap.h"

PictureBitmap::PictureBitmap(const tolvane::RgbImage &picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // Negative: the rows run from the top, as the picture's do.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_)
        return;
    bits_ = static_cast<std::uint8_t *>(bits);
    // Set before Update, which takes its row length from size_.
    size_ = {picture.width, picture.height};
    Update(picture, {0, 0, picture.width, picture.height});
}

PictureBitmap::~PictureBitmap()
{
    if (bitmap_)
        ::DeleteObject(bitmap_);
}

void PictureBitmap::Update(const tolvane::RgbImage &picture, const tolvane::PixelRect &rect)
{
    if (!bitmap_)
        return;
    // GDI may still be drawing from the bitmap.
    ::GdiFlush();
    // The rectangle must lie within the picture, as it is not clipped here.
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        for (int x = rect.left; x < rect.left + rect.width; ++x) {
            // One index serves both buffers, as neither pads its rows: in a picture 10 wide, x 2,
            // y 1 is pixel 12, at byte 48 here and 36 in the source.
            const auto i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.cx) + static_cast<std::size_t>(x);
            std::uint8_t *out = bits_ + 4 * i;
            const std::uint8_t *in = picture.pixels.data() + 3 * i;
            // The DIB stores blue first, the picture red first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 0;
        }
    }
}

void PictureBitmap::Draw(HDC dc, int left, int top, int scale) const
{
    if (!bitmap_)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, bitmap_);
    // COLORONCOLOR repeats pixels without blending them. The caller's mode is put back afterwards.
    const int stretch = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, left, top, size_.cx * scale, size_.cy * scale, source, 0, 0, size_.cx, size_.cy, SRCCOPY);
    ::SetStretchBltMode(dc, stretch);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

COLORREF ColourOf(tolvane::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

RECT RectOf(const tolvane::layout::Place &place)
{
    // Right and bottom are exclusive: left 10 and width 5 give right 15.
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void DrawFrame(HDC dc, RECT rect, int width, tolvane::Rgb colour)
{
    HBRUSH brush = ::CreateSolidBrush(ColourOf(colour));
    // FrameRect draws a border one unit thick, so a wider frame is nested ones, growing inwards.
    for (int i = 0; i < width; ++i) {
        ::FrameRect(dc, &rect, brush);
        ::InflateRect(&rect, -1, -1);
    }
    ::DeleteObject(brush);
}

void DrawCursorFrame(HDC dc, RECT place, int scale)
{
    namespace layout = tolvane::layout;
    DrawFrame(dc, place, scale, layout::CursorOuter);
    ::InflateRect(&place, -scale, -scale);
    // The two bands together are FrameWidth * scale thick: for a FrameWidth of 3 at scale 2, 2
    // outside and 4 inside.
    DrawFrame(dc, place, (layout::FrameWidth - 1) * scale, layout::CursorInner);
}
