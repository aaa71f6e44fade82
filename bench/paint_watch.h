#pragma once

// For the benchmarks that time an event to a paint: notes when a widget
// that counts has painted, once that paint is done, and whether it painted
// the rect wanted.

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tolvane::bench {

using Clock = std::chrono::steady_clock;

class PaintWatch : public QObject {
public:
    // From now on, the first paint of a widget for which counts is true.
    void Watch(std::function<bool(const QWidget &)> counts, QRect wanted = {})
    {
        counts_ = std::move(counts);
        wanted_ = wanted;
        painted_.reset();
        covered_ = false;
    }
    void Watch(const QWidget *widget, QRect wanted = {})
    {
        Watch([widget](const QWidget &painted) { return &painted == widget; }, wanted);
    }

    std::optional<Clock::time_point> painted() const { return painted_; }
    // Whether that paint took in the rect wanted.
    bool covered() const { return covered_; }

    // Runs the event loop until the paint watched for has been done, and
    // returns the milliseconds since begin.
    double WaitSince(Clock::time_point begin)
    {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return std::chrono::duration<double, std::milli>(*painted_ - begin).count();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && counts_ && counts_(*widget) && !painted_ && !pending_) {
            pending_ = true;
            covered_ = wanted_.isNull() || static_cast<QPaintEvent *>(event)->region().contains(wanted_);
            // Queued, so that it runs once this paint has been done.
            QTimer::singleShot(0, this, [this] {
                painted_ = Clock::now();
                pending_ = false;
            });
        }
        return false;
    }

private:
    std::function<bool(const QWidget &)> counts_;
    QRect wanted_;
    std::optional<Clock::time_point> painted_;
    bool pending_ = false;
    bool covered_ = false;
};

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace tolvane::bench
