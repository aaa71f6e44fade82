#pragma once

#include "ui/qt/tiles_view.h"

#include <cstdint>
#include <functional>

// The palette of a level window: the game's codes, 0 to
// layout::PaletteCodes - 1, in their colours; a click on one picks it as the
// brush, which is framed.
class PaletteView : public TilesView {
public:
    explicit PaletteView(std::function<void(std::uint8_t)> picked, QWidget *parent = nullptr);

    void SetBrush(std::uint8_t code);
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void PaintOver(QPainter &painter) override;

private:
    std::function<void(std::uint8_t)> picked_;
    std::uint8_t brush_ = 0;
};
