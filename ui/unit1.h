#pragma once

#include "game/game_image.h"
#include "game/types.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>

// The editor's one window: ten level slots, each a check box that selects
// it, a path box for its level file and an Open button, and Save as.
class TForm1 : public platform::Form {
public:
    // Saves write image, which the window changes only through saves.
    explicit TForm1(tolvane::GameImage &image, QWidget *parent = nullptr);

    // The ten slots as the window holds them: ticked or not, and the text of
    // the path box in the file system's encoding.
    tolvane::LevelSlots Slots() const;

    // The handlers of the layout's controls; those of the slots are written
    // once, for slot k.
    void CheckBoxClick(int k);
    void ButtonClick(int k);
    void Button11Click();

    platform::FileDialog OpenDialog1;
    platform::FileDialog SaveDialog1;

private:
    struct SlotRow {
        QCheckBox *checkBox;
        QLineEdit *edit;
        QPushButton *button;
    };

    SlotRow &Row(int k) { return rows_[static_cast<std::size_t>(k - 1)]; }

    tolvane::GameImage &image_;
    std::array<SlotRow, tolvane::LevelCount> rows_{};
};
