#include "ui/win32/slot_tooltip.h"

#include "game/level_picture.h"
#include "platform/win32/unicode.h"
#include "ui/win32/dpi.h"

#include <algorithm>
#include <utility>

namespace {

// A line breaks between words and, where one word is too long for it, as a
// long path is, inside that word.
constexpr UINT TextFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL;

} // namespace

SlotToolTip::SlotToolTip(const tolvane::SlotPreview &preview, const LOGFONTW &font, UINT dpi, int maxWidth)
{
    font_ = ::CreateFontIndirectW(&font);
    LOGFONTW bold = font;
    bold.lfWeight = FW_BOLD;
    bold_ = ::CreateFontIndirectW(&bold);

    // As the Linux editor's: title and source, the picture, the notes, each
    // block apart from the next.
    std::vector<Line> heading;
    std::vector<Line> notes;
    for (const std::string *line : {&preview.title, &preview.source})
        if (!line->empty())
            heading.push_back({platform::ToUtf16(*line).value_or(L""), line == &preview.title, {}});
    for (const std::string &note : preview.notes)
        notes.push_back({platform::ToUtf16(note).value_or(L""), false, {}});
    // Without room for the bitmap, the tip is drawn without it.
    if (preview.grid)
        if (auto picture = std::make_unique<PictureBitmap>(tolvane::LevelPicture(*preview.grid)); !picture->empty())
            picture_ = std::move(picture);
    scale_ = PictureScale(dpi);
    const SIZE shown{picture_ ? picture_->size().cx * scale_ : 0, picture_ ? picture_->size().cy * scale_ : 0};

    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font_);
    const int margin = Scaled(4, dpi);
    int width = shown.cx;
    for (const std::vector<Line> *block : {&heading, &notes})
        for (const Line &line : *block) {
            ::SelectObject(dc, line.bold ? bold_ : font_);
            RECT extent{};
            ::DrawTextW(dc, line.text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            width = std::max(width, static_cast<int>(extent.right));
        }
    // A measure that reads well: about 80 characters, or the picture's
    // width where that is wider, so that a long path wraps rather than
    // stretching across the screen; and never wider than maxWidth.
    TEXTMETRICW metrics{};
    ::SelectObject(dc, font_);
    ::GetTextMetricsW(dc, &metrics);
    const int measure = std::max(static_cast<int>(shown.cx), 80 * static_cast<int>(metrics.tmAveCharWidth));
    width = std::max(1, std::min({width, measure, maxWidth - 2 * margin}));

    int y = margin;
    const auto startBlock = [&y, margin, dpi] {
        if (y > margin)
            y += Scaled(8, dpi);
    };
    const auto place = [&](std::vector<Line> &block) {
        if (!block.empty())
            startBlock();
        for (Line &line : block) {
            ::SelectObject(dc, line.bold ? bold_ : font_);
            line.place = {margin, y, margin + width, y};
            ::DrawTextW(dc, line.text.c_str(), -1, &line.place, DT_CALCRECT | TextFormat);
            line.place.right = margin + width;
            y = line.place.bottom;
            if (!text_.empty())
                text_ += L"\r\n";
            text_ += line.text;
            lines_.push_back(line);
        }
    };
    place(heading);
    if (picture_) {
        startBlock();
        picturePlace_ = {margin, y, margin + shown.cx, y + shown.cy};
        y += shown.cy;
    }
    place(notes);
    size_ = {width + 2 * margin, y + margin};
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

SlotToolTip::~SlotToolTip()
{
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(bold_)})
        if (object)
            ::DeleteObject(object);
}

void SlotToolTip::Paint(HDC dc, const RECT &client) const
{
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_INFOBK));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    HGDIOBJ font = ::SelectObject(dc, font_);
    for (const Line &line : lines_) {
        ::SelectObject(dc, line.bold ? bold_ : font_);
        RECT place = line.place;
        ::DrawTextW(dc, line.text.c_str(), -1, &place, TextFormat);
    }
    if (picture_)
        picture_->Draw(dc, picturePlace_.left, picturePlace_.top, scale_);
    ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, mode);
}
