#pragma once

#include "game/game_image.h"
#include "ui/qt/level_window.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class TForm1;

// The level windows of the main window's slots, one at most for each, made
// only when first asked for, and the context menu of each slot's row (its
// check box, path box and Open button; the right button, the context-menu
// key or Shift+F10) whose first item opens the slot's window. A path box
// keeps its own edit items below it.
class LevelWindows : public QObject {
public:
    // handle runs what the menu asks for, showing what it throws in the
    // error box.
    LevelWindows(TForm1 &form, const tolvane::GameImage &image,
                 std::function<void(const std::function<void()> &)> handle);

    // Opens slot k's window as editing::OpenSlot says, or raises the one
    // open. Throws the FileError of a level file that fails, and then opens
    // nothing.
    void Edit(int k);
    // Slot k's window, if open.
    TLevelWindow *Window(int k) const;
    // Closes every level window, each asking first when its level has
    // changed. Returns false, with the rest left open, when one stays open.
    bool CloseAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMenu(int k, QWidget *control, QPoint at);
    // The slot whose row holds control, or a point of the form's.
    int SlotOf(const QWidget *control) const;

    TForm1 &form_;
    const tolvane::GameImage &image_;
    std::function<void(const std::function<void()> &)> handle_;
    std::array<QPointer<TLevelWindow>, tolvane::LevelCount> windows_{};
};
