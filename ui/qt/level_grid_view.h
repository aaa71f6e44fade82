#pragma once

#include "editing/level_window.h"
#include "ui/qt/tiles_view.h"

#include <bitset>
#include <functional>

// The grid of a level window: its cells from the level's picture, with the
// row and column numbers along the edges, and over the cells the selection,
// the cell cursor and a code being typed, as the window's core has them.
// The mouse goes to the core's editor as cells; refresh then takes what
// changed. Keys are the window's to pass on.
class LevelGridView : public TilesView {
public:
    LevelGridView(tolvane::editing::LevelWindow &window, std::function<void()> refresh, QWidget *parent = nullptr);

    // Draws anew the given cells of the level's picture, and only them.
    void Repaint(const std::bitset<tolvane::LevelGridSize> &cells);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void PaintOver(QPainter &painter) override;

private:
    void PaintNumbers(QPainter &painter, const tolvane::layout::TilesFit &fit);

    tolvane::editing::LevelWindow &window_;
    std::function<void()> refresh_;
};
