/*
 * Starts the program and runs its message loop, whose result is the exit code; a standard
 * exception ends it with an error box and 1.
 */
#include "game/game_image.h"
#include "platform/win32/application.h"
#include "platform/win32/error_box.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/unit1.h"
#include "ui/window_layout.h"

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        platform::Application application(tolvane::layout::EditorTitle, tolvane::win32::IconId);
        tolvane::GameImage image;
        // Declared last, so it is destroyed before the objects passed to it.
        TForm1 Form1(application, image);
        Form1.Show();
        return application.Run(Form1.Handle());
    } catch (const std::exception &error) {
        platform::ShowErrorBox(nullptr, tolvane::layout::EditorTitle, error.what(), {});
        return 1;
    }
}
