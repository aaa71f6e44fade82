/*
 * Ties the slot rows of the form to their level windows. Event filters on the form and its row
 * controls catch context-menu requests and Shift+F10, SlotOf turns the control into a slot number,
 * and ShowMenu hands the user's choice to Edit through handle_. Edit then makes or raises the
 * window, whose callback writes a saved path back into the row.
 */
#include "ui/qt/level_windows.h"

#include "editing/level_opening.h"
#include "platform/qt/native_path.h"
#include "ui/qt/unit1.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>
#include <utility>

namespace layout = tolvane::layout;

LevelWindows::LevelWindows(TForm1 &form, const tolvane::GameImage &image,
                           std::function<void(const std::function<void()> &)> handle)
    : QObject(&form), form_(form), image_(image), handle_(std::move(handle))
{
    // The rows' controls must exist by now, so the form makes this object at the end of its own
    // constructor.
    form_.installEventFilter(this);
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (const layout::SlotControl control : layout::SlotControls)
            form_.Row(k).control(control)->installEventFilter(this);
}

TLevelWindow *LevelWindows::Window(int k) const
{
    return windows_[tolvane::SlotIndex(k)];
}

void LevelWindows::Edit(int k)
{
    QPointer<TLevelWindow> &window = windows_[tolvane::SlotIndex(k)];
    // The QPointer turns null once a closed window is deleted, so the slot is then opened afresh.
    // If OpenSlot throws, nothing has been assigned yet and the entry stays null.
    if (!window) {
        const auto saved = [this, k](const std::string &path) {
            const TForm1::SlotRow &row = form_.Row(k);
            row.edit->setText(platform::FromNative(path));
            // Ticked as a click would tick it, so that its handler runs.
            row.checkBox->setChecked(true);
        };
        window = new TLevelWindow(k, tolvane::editing::OpenSlot(image_, k, form_.Slot(k)), &form_, saved);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool LevelWindows::CloseAll()
{
    // close() returns false when the window refuses its close event. Windows closed before that
    // one stay closed.
    for (const QPointer<TLevelWindow> &window : windows_)
        if (window && !window->close())
            return false;
    return true;
}

int LevelWindows::SlotOf(const QWidget *control) const
{
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (const layout::SlotControl kind : layout::SlotControls)
            if (form_.Row(k).control(kind) == control)
                return k;
    // Slots count from 1, so 0 is free to mean none and callers can test the result as a
    // condition.
    return 0;
}

bool LevelWindows::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // The form is asked in place of a disabled path box or Open button.
        if (control == &form_) {
            control = form_.childAt(menuEvent->pos());
            if (!control)
                return false;
        }
        // Returning true ends the event here, so a path box does not open its own menu as well.
        if (const int k = SlotOf(control)) {
            ShowMenu(k, control, menuEvent->globalPos());
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int k = SlotOf(control);
        if (k && key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            ShowMenu(k, control, control->mapToGlobal(control->rect().center()));
            return true;
        }
    }
    return false;
}

void LevelWindows::ShowMenu(int k, QWidget *control, QPoint at)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    const std::unique_ptr<QMenu> menu(edit && edit->isEnabled() ? edit->createStandardContextMenu()
                                                                : new QMenu(control));
    auto *item = new QAction(QString::fromUtf8(layout::EditLevelItem(k)), menu.get());
    // Null for an empty menu, in which case insertAction appends and no separator is needed.
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, item);
    if (first)
        menu->insertSeparator(first);
    // exec() waits until the menu closes and returns null if it is dismissed.
    if (menu->exec(at) == item)
        handle_([this, k] { Edit(k); });
}
