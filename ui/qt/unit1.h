#pragma once

#include "game/game_image.h"
#include "game/types.h"
#include "platform/qt/file_dialog.h"
#include "ui/window_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

class LevelWindows;

// The editor's one window, on Qt Widgets: ten level slots, each a check box
// that selects it, a path box for its level file and an Open button, and
// Save as, laid out as ui/window_layout.h says.
class TForm1 : public QWidget {
public:
    // Saves write image, which the window changes only through saves.
    explicit TForm1(tolvane::GameImage &image, QWidget *parent = nullptr);

    // The ten slots as the window holds them: ticked or not, and the text of
    // the path box in the file system's encoding.
    tolvane::LevelSlots Slots() const;
    // Slot k alone.
    tolvane::LevelSlot Slot(int k) const;

    // The handlers of the layout's controls; those of the slots are written
    // once, for slot k. What they throw is shown in the error box.
    void CheckBoxClick(int k);
    void ButtonClick(int k);
    void Button11Click();

    struct SlotRow {
        QCheckBox *checkBox;
        QLineEdit *edit;
        QPushButton *button;

        QWidget *control(tolvane::layout::SlotControl kind) const;
    };
    const SlotRow &Row(int k) const { return rows_[tolvane::SlotIndex(k)]; }

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *Button11;
    platform::FileDialog OpenDialog1;
    platform::FileDialog SaveDialog1;
    // The slots' level windows, opened from each row's context menu.
    LevelWindows *LevelWindows1;

protected:
    // Answers a tooltip event on a slot's check box or path box with the
    // picture of the level that the slot would place (ui/slot_preview.h),
    // read at that moment.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closes the level windows first, which may ask to save their levels;
    // the window stays open when one of them does.
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs a handler from a signal of Qt's. An exception may not pass
    // through Qt's frames, so one that leaves handler stops here, in the
    // error box, and the window goes on.
    void Handle(const std::function<void()> &handler);
    // A file dropped onto a control of slot k's row.
    void FileDropped(int k, const QString &path);

    tolvane::GameImage &image_;
    std::array<SlotRow, tolvane::LevelCount> rows_{};
};
