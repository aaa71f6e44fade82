/*
 * Shows the codes as tiles, laid out row by row, and reports the one clicked through picked_. A
 * code's row is code / PaletteColumns and its column the remainder; mousePressEvent reverses that.
 * A click does not move the frame by itself: that takes a call to SetBrush.
 */
#include "ui/qt/palette_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>
#include <vector>

namespace layout = tolvane::layout;

namespace {

tolvane::RgbImage PalettePicture()
{
    std::vector<std::uint8_t> codes(layout::PaletteCodes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<std::uint8_t>(i);
    return tolvane::TilesPicture(codes, layout::PaletteColumns);
}

// Rounds up, so that a partly filled last row counts: 10 codes in 4 columns would give (10 + 3) /
// 4 = 3 rows.
constexpr int PaletteRows = (layout::PaletteCodes + layout::PaletteColumns - 1) / layout::PaletteColumns;

} // namespace

PaletteView::PaletteView(std::function<void(std::uint8_t)> picked, QWidget *parent)
    : TilesView(PaletteRows, layout::PaletteColumns, layout::RowNumbersWidth, 0, parent), picked_(std::move(picked))
{
    SetPicture(PalettePicture());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(SizeAt(layout::OpeningScale).height());
    setAccessibleName(QString::fromLatin1(layout::PaletteName));
    setAccessibleDescription(QString::fromLatin1(layout::PaletteDescription));
}

QSize PaletteView::sizeHint() const
{
    return SizeAt(layout::OpeningScale);
}

void PaletteView::SetBrush(std::uint8_t code)
{
    // Both the old and the new cell need repainting. A code past the palette has no cell, so it
    // leaves no frame.
    if (brush_ < layout::PaletteCodes)
        update(CellRect(brush_ / layout::PaletteColumns, brush_ % layout::PaletteColumns));
    brush_ = code;
    if (brush_ < layout::PaletteCodes)
        update(CellRect(brush_ / layout::PaletteColumns, brush_ % layout::PaletteColumns));
}

void PaletteView::mousePressEvent(QMouseEvent *event)
{
    const tolvane::Cell cell = CellAt(event->position().toPoint());
    const int code = cell.row * layout::PaletteColumns + cell.column;
    // Without the column check, a click right of the last column would count as a code of the next
    // row. The last test rejects blank cells after the final code.
    if (cell.row >= 0 && cell.row < rows() && cell.column >= 0 && cell.column < columns() &&
        code < layout::PaletteCodes)
        picked_(static_cast<std::uint8_t>(code));
}

void PaletteView::PaintOver(QPainter &painter)
{
    if (brush_ >= layout::PaletteCodes)
        return;
    FrameCursor(painter, CellRect(brush_ / layout::PaletteColumns, brush_ % layout::PaletteColumns), Fit().scale);
}
