// The editor started as ui/main.cpp starts it, to its first paint.

#include "bench/first_paint.h"
#include "game/game_image.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    tolvane::GameImage image;
    TForm1 Form1(image);
    new FirstPaint(Form1);
    Form1.show();
    return QApplication::exec();
}
