// A level window under a real X server: opening it, from the context menu's
// Edit to the grid's first paint, beside showing an empty window of the same
// size to its first paint; a key that puts a typed code in, and a click of
// the pencil, each from the event to the paint of the cell it changed,
// beside a key typed into a line edit to its paint. Each takes turns with
// its baseline; prints the medians in milliseconds: open, empty window, key,
// click, line edit.

#include "bench/paint_watch.h"
#include "game/game_image.h"
#include "ui/qt/level_windows.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using tolvane::bench::Clock;
using tolvane::bench::Median;

constexpr int Rounds = 40;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    tolvane::GameImage image;
    TForm1 form(image);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    tolvane::bench::PaintWatch watch;
    app.installEventFilter(&watch);

    // From just before what start() does to the watched paint.
    bool missed = false;
    const auto timeToPaint = [&](QWidget *widget, QRect wanted, const std::function<void()> &start) {
        watch.Watch(widget, wanted);
        const auto begin = Clock::now();
        start();
        const double ms = watch.WaitSince(begin);
        missed = missed || !watch.covered();
        QTest::qWait(5);
        return ms;
    };

    std::vector<double> open, empty;
    QSize size;
    for (int round = 0; round < Rounds; ++round) {
        if (TLevelWindow *window = form.LevelWindows1->Window(1)) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Made and shown within Edit(); its paints come after it.
        const auto begin = Clock::now();
        form.LevelWindows1->Edit(1);
        watch.Watch(form.LevelWindows1->Window(1)->Grid());
        open.push_back(watch.WaitSince(begin));
        size = form.LevelWindows1->Window(1)->size();
        QTest::qWait(5);

        QWidget bare;
        bare.resize(size);
        empty.push_back(timeToPaint(&bare, {}, [&] { bare.show(); }));
    }

    TLevelWindow *window = form.LevelWindows1->Window(1);
    LevelGridView *grid = window->Grid();
    window->activateWindow();
    grid->setFocus();
    QLineEdit line;
    line.show();
    if (!QTest::qWaitForWindowExposed(&line) || !QTest::qWaitForWindowExposed(window))
        return 1;

    std::vector<double> keys, clicks, typed;
    for (int round = 0; round < Rounds; ++round) {
        const tolvane::Cell cell = window->Core().Editor().Cursor();
        QTest::keyClick(grid, round % 2 ? '5' : '6');
        QTest::qWait(5);
        keys.push_back(
            timeToPaint(grid, grid->CellRect(cell.row, cell.column), [&] { QTest::keyClick(grid, Qt::Key_Comma); }));

        window->Core().Editor().SetBrush(static_cast<std::uint8_t>(100 + round % 2));
        const QRect target = grid->CellRect(round % tolvane::LevelRows, 10);
        const QPoint at = grid->mapTo(window, target.center());
        clicks.push_back(timeToPaint(grid, target, [&] {
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
        }));

        typed.push_back(timeToPaint(&line, {}, [&] { QTest::keyClick(&line, 'x'); }));
    }
    if (missed) {
        std::fprintf(stderr, "a paint did not take in the cell that changed\n");
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", Median(open), Median(empty), Median(keys), Median(clicks), Median(typed));
    return 0;
}
