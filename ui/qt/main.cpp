#include "game/game_image.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"
#include "ui/window_layout.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // Before Qt, which needs a display, and takes out its own options.
    if (const auto answer = tolvane::layout::CommandLineAnswer({argv + 1, argv + argc})) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    PrepareApplication(app);
    tolvane::GameImage image;
    TForm1 Form1(image);
    Form1.show();
    return QApplication::exec();
}
