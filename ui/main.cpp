/*
 * Shows the main form on one game image, declared first so that it is destroyed last.
 */
#include "game/game_image.h"
#include "ui/startup.h"
#include "ui/unit1.h"

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    PrepareApplication(app);
    tolvane::GameImage image;
    TForm1 Form1(image);
    Form1.show();
    return app.exec();
}
