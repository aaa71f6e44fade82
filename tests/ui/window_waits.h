#pragma once

// Waits of the Qt tests for a window to come up, each with a deadline that
// fails the test saying what did not come up, so that no wait hangs a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace tolvane::test {

// How long a test waits for a window to come up, well within ctest's limit
// of a minute for the whole test.
inline constexpr int DeadlineMs = 20'000;

// The waits for a window that are still waiting; the test fails if one is
// left at its end (ExpectNoWaitLeft).
inline std::vector<QPointer<QTimer>> &Waiting()
{
    static std::vector<QPointer<QTimer>> waiting;
    return waiting;
}

// Runs action on the next popup or modal window of type T once it is up;
// the action must close it. When none is up within the deadline, the test
// fails saying so, and a popup or modal window of another kind up then is
// closed, so that the click that opened it returns.
template <class T>
void WhenUp(std::function<void(T *)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QString::fromLatin1(T::staticMetaObject.className()));
    Waiting().emplace_back(timer);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited] {
        QWidget *up = QApplication::activePopupWidget();
        if (!qobject_cast<T *>(up))
            up = QApplication::activeModalWidget();
        auto *window = qobject_cast<T *>(up);
        if (window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(window);
            return;
        }
        if (!waited.hasExpired(DeadlineMs))
            return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "no " << timer->objectName().toStdString() << " came up within " << DeadlineMs / 1000 << " s"
                      << (up ? ", but a " + std::string(up->metaObject()->className()) + " titled \"" +
                                   up->windowTitle().toStdString() + "\" did, and was closed"
                             : std::string());
        if (up)
            up->close();
    });
    timer->start(5);
}

// Fails the test for each window it waited for that never came up.
inline void ExpectNoWaitLeft()
{
    for (const QPointer<QTimer> &timer : Waiting())
        if (timer && timer->isActive()) {
            ADD_FAILURE() << "no " << timer->objectName().toStdString() << " came up";
            delete timer;
        }
    Waiting().clear();
}

} // namespace tolvane::test
