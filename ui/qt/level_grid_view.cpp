/*
 * Shows a level's grid and passes the mouse on to the editor in the level window's core. A mouse
 * event is turned into a cell, given to the editor, and followed by refresh_, through which the
 * owner collects what changed and calls Repaint for the cells concerned. Selection, cursor and
 * typed entry are not kept here but read from the editor at each painting. The core is held by
 * reference and has to outlive the view.
 */
#include "ui/qt/level_grid_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace layout = tolvane::layout;
using tolvane::Cell;
using tolvane::editing::MouseButton;

LevelGridView::LevelGridView(tolvane::editing::LevelWindow &window, std::function<void()> refresh, QWidget *parent)
    : TilesView(tolvane::LevelRows, tolvane::LevelColumns, layout::RowNumbersWidth, layout::ColumnNumbersHeight,
                parent),
      window_(window), refresh_(std::move(refresh))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and Hover would miss the rest.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetPicture(window_.Editor().Picture());
}

QSize LevelGridView::sizeHint() const
{
    return SizeAt(layout::OpeningScale);
}

// The whole picture is replaced, but just the given cells are redrawn. Cells are numbered row by
// row: index LevelColumns + 2 is row 1, column 2.
void LevelGridView::Repaint(const std::bitset<tolvane::LevelGridSize> &cells)
{
    SetPicture(window_.Editor().Picture());
    QRegion region;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells.test(i))
            region +=
                CellRect(static_cast<int>(i) / tolvane::LevelColumns, static_cast<int>(i) % tolvane::LevelColumns);
    update(region);
}

void LevelGridView::mousePressEvent(QMouseEvent *event)
{
    const bool right = event->button() == Qt::RightButton;
    if (!right && event->button() != Qt::LeftButton)
        return;
    window_.Editor().Press(CellAt(event->position().toPoint()), right ? MouseButton::Right : MouseButton::Left,
                           event->modifiers() & Qt::ControlModifier);
    refresh_();
}

// Asks buttons(), the ones held down, because button() is empty for a move. A move with just the
// right button held counts as hovering.
void LevelGridView::mouseMoveEvent(QMouseEvent *event)
{
    const Cell cell = CellAt(event->position().toPoint());
    if (event->buttons() & Qt::LeftButton)
        window_.Editor().Drag(cell, event->modifiers() & Qt::ControlModifier);
    else
        window_.Editor().Hover(cell);
    refresh_();
}

void LevelGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    window_.Editor().Release(CellAt(event->position().toPoint()), event->modifiers() & Qt::ControlModifier);
    refresh_();
}

void LevelGridView::leaveEvent(QEvent *)
{
    // No cell at all, so that the editor does not keep the last one as hovered.
    window_.Editor().Hover(std::nullopt);
    refresh_();
}

// Takes each number's place from the cells of the first column and row, so the numbers follow the
// scale while the margins keep their size.
void LevelGridView::PaintNumbers(QPainter &painter, const layout::TilesFit &fit)
{
    painter.setPen(palette().color(QPalette::WindowText));
    for (int r = 0; r < rows(); ++r) {
        const QRect cell = CellRect(r, 0);
        painter.drawText(
            QRect(fit.left - layout::RowNumbersWidth, cell.top(), layout::RowNumbersWidth - 4, cell.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(r + 1));
    }
    for (int c = 0; c < columns(); ++c) {
        const QRect cell = CellRect(0, c);
        painter.drawText(
            QRect(cell.left(), fit.top - layout::ColumnNumbersHeight, cell.width(), layout::ColumnNumbersHeight),
            Qt::AlignHCenter | Qt::AlignBottom, QString::number(c + 1));
    }
}

void LevelGridView::PaintOver(QPainter &painter)
{
    const layout::TilesFit fit = Fit();
    const int unit = fit.scale;
    PaintNumbers(painter, fit);

    const tolvane::editing::LevelEditor &editor = window_.Editor();
    if (const auto selection = editor.Selection()) {
        // The selection's bottom and right are inclusive, so uniting its two corner cells covers
        // all of it.
        const QRect frame =
            CellRect(selection->top, selection->left).united(CellRect(selection->bottom, selection->right));
        FrameInside(painter, frame, layout::FrameWidth * unit, layout::SelectionFrame);
    }
    const Cell cursor = editor.Cursor();
    const QRect entry = FrameCursor(painter, CellRect(cursor.row, cursor.column), unit);
    if (!editor.Entry().empty()) {
        painter.fillRect(entry, ToQColor(layout::EntryBackground));
        QFont font = painter.font();
        // Three quarters of the height, 30 for 40, but at least 6, as a font's pixel size must be
        // above zero.
        font.setPixelSize(std::max(6, entry.height() * 3 / 4));
        painter.setFont(font);
        painter.setPen(ToQColor(layout::EntryColour));
        painter.drawText(entry, Qt::AlignCenter, QString::fromStdString(editor.Entry()));
    }
}
