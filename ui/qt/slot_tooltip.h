#pragma once

#include "game/level_picture.h"
#include "ui/slot_preview.h"

#include <QImage>
#include <QString>

// The level picture as an image of Qt's; it copies the pixels.
QImage ToQImage(const tolvane::RgbImage &picture);

// A slot's tooltip: the preview as rich text, with its level's picture
// carried in the text itself.
QString SlotToolTip(const tolvane::SlotPreview &preview);
