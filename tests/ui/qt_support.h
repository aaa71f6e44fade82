#pragma once

// What the tests of the Qt windows share besides their waits: menus and file
// dialogs read as the user reads them, and files dropped as a file manager
// drops them.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace tolvane::test {

// A menu's items as the user reads them, "-" for a line between them.
inline QStringList Texts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The file types as the dialog lists them for the user to choose from.
inline QStringList ShownTypes(QFileDialog *dialog)
{
    QStringList types;
    if (const auto *list = dialog->findChild<QComboBox *>("fileTypeCombo"))
        for (int i = 0; i < list->count(); ++i)
            types << list->itemText(i);
    return types;
}

// Drops urls at a point of window's, to the widget that Qt's window hands
// it: the one there that takes drops, or the nearest of its parents that
// does. Returns whether it took them; what the drop shows has been answered
// when it returns.
inline bool DropAt(QWidget &window, QPoint at, const QList<QUrl> &urls)
{
    QWidget *target = window.childAt(at);
    if (!target)
        target = &window;
    while (target && !target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return false;
    QMimeData data;
    data.setUrls(urls);
    const QPoint there = target->mapFrom(&window, at);
    QDragEnterEvent enter(there, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropEvent(there, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    QCoreApplication::processEvents();
    return enter.isAccepted();
}

// The same at a point of one of window's controls.
inline bool DropOn(QWidget &window, QWidget *control, const QList<QUrl> &urls)
{
    return DropAt(window, control->mapTo(&window, QPoint(5, 5)), urls);
}

} // namespace tolvane::test
