#pragma once

#include "ui/win32/picture_bitmap.h"

#include <windows.h>

#include <cstdint>
#include <functional>

// The palette of a level window, a window of our own class: the game's tile
// codes (layout::PaletteCodes of them, PaletteColumns to a row) drawn as the
// grid draws them, the brush's framed as the cursor is. A click on a code
// hands it to picked. Its window text is its name for a screen reader.
class PaletteView {
public:
    PaletteView(HWND parent, int id, std::function<void(std::uint8_t)> picked);
    PaletteView(const PaletteView &) = delete;
    PaletteView &operator=(const PaletteView &) = delete;

    HWND Handle() const { return window_; }

    // Draws each pixel of the codes' picture as a square as PictureScale
    // says for dpi.
    void SetDpi(UINT dpi);
    // The client size that shows every code.
    SIZE Size() const;
    // Frames brush, when the palette shows it.
    void SetBrush(std::uint8_t brush);

private:
    template <class Object>
    friend LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window) { window_ = window; }
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    // The place of code's cell, with the lines around it.
    RECT PlaceOf(std::uint8_t code) const;

    std::function<void(std::uint8_t)> picked_;
    PictureBitmap picture_;
    HWND window_ = nullptr;
    int scale_ = 1;
    std::uint8_t brush_ = 0;
};
