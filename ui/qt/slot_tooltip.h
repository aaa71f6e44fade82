#pragma once

#include "game/level_picture.h"
#include "ui/slot_preview.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// The level picture as an image of Qt's; it copies the pixels.
QImage ToQImage(const tolvane::RgbImage &picture);

// A slot's tooltip: the preview as rich text, with its level's picture
// carried in the text itself.
QString SlotToolTip(const tolvane::SlotPreview &preview);

// Shows text as the tooltip of control, which the pointer rests on at the
// screen point at, and places it beside row (in screen pixels) as
// tolvane::layout::TipPlace says: off the window where the screen has room,
// never over the row.
void ShowSlotToolTip(const QString &text, QWidget *control, QPoint at, QRect row);
