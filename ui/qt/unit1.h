#pragma once

#include "editing/main_window.h"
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
#include <optional>
#include <string>

class LevelWindows;

// The editor's one window, on Qt Widgets: ten level slots, each a check box
// that selects it, a path box for its level file and an Open button, and
// Save as, laid out as ui/window_layout.h says. What it does is its
// presenter's (editing/main_window.h); this holds the widgets and hands it
// their events.
class TForm1 : public QWidget, private tolvane::editing::MainWindowHost {
public:
    // Saves write image, which the window changes only through saves and
    // the base commands of its context menu.
    explicit TForm1(tolvane::GameImage &image, QWidget *parent = nullptr);

    // The ten slots as the window holds them: ticked or not, and the text of
    // the path box in the file system's encoding.
    tolvane::LevelSlots Slots() const;
    // Slot k alone.
    tolvane::LevelSlot Slot(int k) const;

    // What the window does, the handlers of its controls among it.
    tolvane::editing::MainWindow &Presenter() { return presenter_; }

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
    // The open dialogs of the context menu's game file and patch.
    platform::FileDialog OpenDialog2;
    platform::FileDialog OpenDialog3;
    // The slots' level windows, opened from each row's context menu.
    LevelWindows *LevelWindows1;

protected:
    // Answers a tooltip event on a slot's check box or path box with the
    // picture of the level that the slot would place (ui/slot_preview.h),
    // read at that moment, and Shift+F10 on Save as with the menu of the
    // game to start from.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The menu of the game to start from, on the window's free area, its
    // labels and Save as; the rows have menus of their own (LevelWindows).
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Closes the level windows first, which may ask to save their levels;
    // the window stays open when one of them does.
    void closeEvent(QCloseEvent *event) override;

private:
    bool Ticked(int k) const override;
    std::string PathText(int k) const override;
    void SetPathText(int k, const std::string &path) override;
    void ClickCheckBox(int k) override;
    void EnableRow(int k, bool enabled) override;
    std::optional<std::string> AskFile(tolvane::editing::MainDialog dialog) override;
    void ShowError(const std::string &text, const std::string &detail) override;

    void ShowBaseMenu(QPoint at);
    // Where on the window a point of a watched widget is, for a drop.
    tolvane::editing::DropPlace DropPlaceAt(QWidget *widget, QPoint at) const;

    tolvane::editing::MainWindow presenter_;
    std::array<SlotRow, tolvane::LevelCount> rows_{};
};
