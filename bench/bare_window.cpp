// The baselines of the start-up benchmark: an empty Qt Widgets window, or,
// given the argument "text", one that shows a single label, which is the
// floor for any window that draws text: it pays for the system's font set-up.

#include "bench/first_paint.h"

#include <QApplication>
#include <QLabel>

#include <cstring>

int main(int argc, char **argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(266, 313);
    if (withText)
        new QLabel("Level", &window);
    new FirstPaint(window);
    window.show();
    return app.exec();
}
