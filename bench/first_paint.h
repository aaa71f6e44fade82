#pragma once

// For the start-up benchmark: once window has painted for the first time,
// prints the wall clock in nanoseconds since 1970, which the benchmark script
// reads as well ("date +%s%N") when it starts the program, and the peak
// resident memory in kilobytes, and ends the program.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "tests/support/peak_memory.h"

#include <chrono>
#include <cstdio>

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget &window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued, so that it runs once this paint has been done.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("%lld %ld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()),
                            tolvane::test::PeakKilobytes());
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};
