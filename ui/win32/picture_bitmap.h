#pragma once

#include "game/level_picture.h"
#include "ui/window_layout.h"

#include <windows.h>

#include <cstdint>

// A picture (RgbImage) as a bitmap of the system's, a 32-bit DIB section,
// drawn enlarged a whole number of times so that every pixel of the picture
// stays a sharp square.
class PictureBitmap {
public:
    // A copy of picture; without room for it in the system, the bitmap is
    // empty and draws nothing.
    explicit PictureBitmap(const tolvane::RgbImage &picture);
    ~PictureBitmap();
    PictureBitmap(const PictureBitmap &) = delete;
    PictureBitmap &operator=(const PictureBitmap &) = delete;

    bool empty() const { return bitmap_ == nullptr; }
    SIZE size() const { return size_; }

    // Copies the pixels of rect anew from picture, which has the bitmap's
    // size.
    void Update(const tolvane::RgbImage &picture, const tolvane::PixelRect &rect);

    // Draws it with its top left at left, top in dc, each pixel a square of
    // scale by scale.
    void Draw(HDC dc, int left, int top, int scale) const;

private:
    HBITMAP bitmap_ = nullptr;
    std::uint8_t *bits_ = nullptr;
    SIZE size_{};
};

// What is drawn over pictures of cells.
COLORREF ColourOf(tolvane::Rgb rgb);
RECT RectOf(const tolvane::layout::Place &place);
// A frame width pixels wide inside rect.
void DrawFrame(HDC dc, RECT rect, int width, tolvane::Rgb colour);
// The cell cursor's frame, in its two colours, inside a cell's place of a
// picture drawn at scale.
void DrawCursorFrame(HDC dc, RECT place, int scale);
