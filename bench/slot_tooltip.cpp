// A slot's tooltip for a level file behind a 1 MB preamble, from the tooltip
// event that Qt sends once the pointer rests on the path box to the
// tooltip's first paint, beside a tooltip of the path alone shown the same
// way. The two take turns; prints the median of each in milliseconds.

#include "bench/level_files.h"
#include "bench/paint_watch.h"
#include "game/game_image.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using tolvane::bench::Clock;
using tolvane::bench::Median;

constexpr std::size_t PreambleSize = std::size_t{1024} * 1024;
constexpr int Rounds = 40;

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

    tolvane::bench::PaintWatch watch;
    app.installEventFilter(&watch);
    const QPoint at(5, 5);
    const auto timeToPaint = [&](const std::function<void()> &show) {
        watch.Watch([](const QWidget &widget) { return widget.windowType() == Qt::ToolTip; });
        const auto start = Clock::now();
        show();
        const double ms = watch.WaitSince(start);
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
