#pragma once

#include "game/level_picture.h"
#include "game/types.h"
#include "ui/window_layout.h"

#include <QImage>
#include <QWidget>

// Cells drawn from a picture made as the level picture is, scaled by the
// largest whole number that fits (at least 1, so that it stays sharp) and
// placed as layout::FitTiles says, with room for margins to its left and
// above it. What a subclass draws over the cells it draws in PaintOver().
class TilesView : public QWidget {
public:
    TilesView(int rows, int columns, int marginLeft, int marginTop, QWidget *parent = nullptr);

    // Copies picture, which must have rows x columns cells, to draw anew
    // where update() says.
    void SetPicture(const tolvane::RgbImage &picture);

    tolvane::layout::TilesFit Fit() const;
    // The cell at a point of the widget; one outside the cells for a point
    // outside them.
    tolvane::Cell CellAt(QPoint point) const;
    // The pixels of a cell, with the lines around it.
    QRect CellRect(int r, int c) const;
    // The room the cells and margins take at scale.
    QSize SizeAt(int scale) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void PaintOver(QPainter &painter);

    int rows() const noexcept { return rows_; }
    int columns() const noexcept { return columns_; }

private:
    int rows_;
    int columns_;
    int marginLeft_;
    int marginTop_;
    QImage image_;
};

// Fills the band of width pixels just inside rect with colour.
void FrameInside(QPainter &painter, const QRect &rect, int width, tolvane::Rgb colour);
// The cursor's frame in cell, drawn at scale: two bands inside its lines,
// light then dark, so that it shows on every tile. Returns what is left
// inside it.
QRect FrameCursor(QPainter &painter, const QRect &cell, int scale);
QColor ToQColor(tolvane::Rgb colour);
