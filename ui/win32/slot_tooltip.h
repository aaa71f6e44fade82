#pragma once

#include "ui/slot_preview.h"
#include "ui/win32/picture_bitmap.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// A slot's tooltip as the Win32 editor draws it: the preview's title, in
// bold, and its source above the level's picture, its notes below, laid out
// once when the tooltip opens. It holds the fonts and the bitmap of the
// level picture it draws with, and nothing of the window's.
class SlotToolTip {
public:
    // Lays preview out in font, with the picture enlarged a whole number of
    // times for dpi pixels per inch; lines wrap at about 80 characters, or
    // at the picture's width where that is wider, and at maxWidth, margins
    // included, where that is narrower.
    SlotToolTip(const tolvane::SlotPreview &preview, const LOGFONTW &font, UINT dpi, int maxWidth);
    ~SlotToolTip();
    SlotToolTip(const SlotToolTip &) = delete;
    SlotToolTip &operator=(const SlotToolTip &) = delete;

    // Every line of it as one text, for the tooltip's own, which is what a
    // screen reader reads.
    std::wstring &text() { return text_; }
    // The client area it fills.
    SIZE size() const { return size_; }
    // Draws it at the top left of dc, with the background over all of client.
    void Paint(HDC dc, const RECT &client) const;

private:
    struct Line {
        std::wstring text;
        bool bold;
        RECT place;
    };

    std::wstring text_;
    std::vector<Line> lines_;
    HFONT font_ = nullptr;
    HFONT bold_ = nullptr;
    std::unique_ptr<PictureBitmap> picture_;
    int scale_ = 1;
    RECT picturePlace_{};
    SIZE size_{};
};
