// A slot's tooltip for a level file behind a 1 MB preamble, from the tooltip
// event that Qt sends once the pointer rests on the path box to the
// tooltip's first paint, beside a tooltip of the path alone shown the same
// way. The two take turns; prints the median of each in milliseconds.

#include "bench/level_files.h"
#include "game/game_image.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t PreambleSize = std::size_t{1024} * 1024;
constexpr int Rounds = 40;

// Notes when a tooltip has painted for the first time since Reset.
class TipPainted : public QObject {
public:
    void Reset() { painted_.reset(); }
    std::optional<Clock::time_point> painted() const { return painted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->windowType() == Qt::ToolTip && !painted_ && !pending_) {
            pending_ = true;
            // Queued, so that it runs once this paint has been done.
            QTimer::singleShot(0, this, [this] {
                painted_ = Clock::now();
                pending_ = false;
            });
        }
        return false;
    }

private:
    std::optional<Clock::time_point> painted_;
    bool pending_ = false;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    tolvane::GameImage image;
    TForm1 form(image);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    const QString level = QString::fromStdString(tolvane::bench::LevelFile("bench-tooltip.txt", PreambleSize));
    form.Row(1).checkBox->setChecked(true);
    QLineEdit *edit = form.Row(1).edit;
    edit->setText(level);

    TipPainted watch;
    app.installEventFilter(&watch);
    const QPoint at(5, 5);
    const auto timeToPaint = [&](const std::function<void()> &show) {
        watch.Reset();
        const auto start = Clock::now();
        show();
        while (!watch.painted())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = std::chrono::duration<double, std::milli>(*watch.painted() - start).count();
        QToolTip::hideText();
        QTest::qWait(20);
        return ms;
    };
    std::vector<double> slot, plain;
    for (int round = 0; round < Rounds; ++round) {
        bool drawn = false;
        slot.push_back(timeToPaint([&] {
            QHelpEvent help(QEvent::ToolTip, at, edit->mapToGlobal(at));
            QApplication::sendEvent(edit, &help);
            drawn = QToolTip::text().contains(QStringLiteral("<img"));
        }));
        if (!drawn) {
            std::fprintf(stderr, "the tooltip shows no picture of the level\n");
            return 1;
        }
        plain.push_back(timeToPaint([&] { QToolTip::showText(edit->mapToGlobal(at), level, edit); }));
    }
    std::printf("%.3f %.3f\n", Median(slot), Median(plain));
    return 0;
}
