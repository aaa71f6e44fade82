#pragma once

// What the tests of the Qt windows share: popups and modal windows
// answered once they are up, and files dropped as a file manager drops them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>

namespace tolvane::test {

// Runs action on the next popup or modal window of type T once it is up,
// which the action must close; a failure when none comes up in time.
template <class T>
void WhenUp(std::function<void(T *)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
        QWidget *up = QApplication::activePopupWidget();
        if (!qobject_cast<T *>(up))
            up = QApplication::activeModalWidget();
        auto *window = qobject_cast<T *>(up);
        const bool late = std::chrono::steady_clock::now() > deadline;
        if ((!window || !window->isVisible()) && !late)
            return;
        timer->stop();
        timer->deleteLater();
        if (late)
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
        else
            action(window);
    });
    timer->start(5);
}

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
