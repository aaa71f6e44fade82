/*
 * Draws a picture of cells scaled to the widget and converts between pixels and cells. Painting,
 * CellAt and CellRect all go through Fit(), worked out anew from the current size, so they agree
 * after a resize with no stored layout to refresh. PaintOver runs last, on the same painter, so
 * its drawing lies on top.
 */
#include "ui/qt/tiles_view.h"

#include "ui/qt/slot_tooltip.h"

#include <QPaintEvent>
#include <QPainter>

namespace layout = tolvane::layout;

TilesView::TilesView(int rows, int columns, int marginLeft, int marginTop, QWidget *parent)
    : QWidget(parent), rows_(rows), columns_(columns), marginLeft_(marginLeft), marginTop_(marginTop)
{
    setMinimumSize(SizeAt(1));
}

void TilesView::SetPicture(const tolvane::RgbImage &picture)
{
    // Does not ask for a repaint: a caller that changes a visible picture must call update() too.
    image_ = ToQImage(picture);
}

layout::TilesFit TilesView::Fit() const
{
    return layout::FitTiles(width(), height(), rows_, columns_, marginLeft_, marginTop_);
}

tolvane::Cell TilesView::CellAt(QPoint point) const
{
    return layout::CellAtPixel(Fit(), point.x(), point.y());
}

QRect TilesView::CellRect(int r, int c) const
{
    const layout::Place place = layout::CellPlace(Fit(), r, c);
    return {place.left, place.top, place.width, place.height};
}

QSize TilesView::SizeAt(int scale) const
{
    // Only the cells grow with scale; the margins are added at their fixed size.
    const layout::Place place = layout::TilesPlace({scale, 0, 0}, rows_, columns_);
    return {marginLeft_ + place.width, marginTop_ + place.height};
}

void TilesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const layout::Place place = layout::TilesPlace(Fit(), rows_, columns_);
    // Without smoothing, each pixel of the picture becomes a square of
    // whole pixels: the digits stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(place.left, place.top, place.width, place.height), image_);
    PaintOver(painter);
}

void TilesView::PaintOver(QPainter &) {}

QColor ToQColor(tolvane::Rgb colour)
{
    return {colour.red, colour.green, colour.blue};
}

void FrameInside(QPainter &painter, const QRect &rect, int width, tolvane::Rgb colour)
{
    const QColor fill = ToQColor(colour);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), fill);
    // QRect's bottom() is top + height - 1, hence the + 1: for top 0, height 10 and width 2 the
    // band starts at 8 and fills rows 8 and 9.
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width), fill);
    painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()), fill);
    painter.fillRect(QRect(rect.right() + 1 - width, rect.top(), width, rect.height()), fill);
}

QRect FrameCursor(QPainter &painter, const QRect &cell, int scale)
{
    // At scale 2, a 40-pixel cell shrinks to 36 here; the two bands take 4 more on each side,
    // leaving 28.
    const QRect inside = cell.adjusted(scale, scale, -scale, -scale);
    FrameInside(painter, inside, scale, tolvane::layout::CursorInner);
    FrameInside(painter, inside.adjusted(scale, scale, -scale, -scale), scale, tolvane::layout::CursorOuter);
    return inside.adjusted(2 * scale, 2 * scale, -2 * scale, -2 * scale);
}
