#pragma once

#include "editing/main_window.h"
#include "ui/qt/level_window.h"

#include <QObject>
#include <QPointer>

#include <array>

class TForm1;

// The level windows of the main window's slots, one at most for each, made
// only when first asked for, and the context menu of each slot's row (its
// check box, path box and Open button; the right button, the context-menu
// key or Shift+F10) whose first item opens the slot's window. A path box
// keeps its own edit items below it.
class LevelWindows : public QObject {
public:
    // What a window opens with, and what its save does to the form, is
    // presenter's, which shows a failure of what the menu asks for.
    LevelWindows(TForm1 &form, tolvane::editing::MainWindow &presenter);

    // Opens slot k's window as the presenter says (OpenLevel), or raises
    // the one open. Throws the FileError of a level file that fails, and
    // then opens nothing.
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
    tolvane::editing::MainWindow &presenter_;
    std::array<QPointer<TLevelWindow>, tolvane::LevelCount> windows_{};
};
