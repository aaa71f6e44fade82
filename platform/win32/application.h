#pragma once

// What the platform's application object does for a program on the Win32
// API: the window that stands for the program in the task bar, and the
// message loop.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {

// The class of the owner window, named as the platform names its own.
inline constexpr wchar_t ApplicationClass[] = L"TApplication";

class Application {
public:
    // Readies the thread for COM and the common controls, and makes the
    // owner window that gives the program its one task-bar button, titled
    // title (UTF-8) and showing the icon resource iconId.
    Application(const std::string &title, int iconId);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The window that the main window is owned by.
    HWND Handle() const { return owner_; }

    // Runs the message loop until the main window posts its quit message,
    // and returns the code it carries. Keys go to the main window's dialog
    // manager first (IsDialogMessage): Tab and the arrow keys move the focus
    // between its controls, and Enter and Esc reach it as the commands IDOK
    // and IDCANCEL, or as the click of the button it names in DM_GETDEFID.
    // Keys for another top-level window, or for its controls, go through
    // the accelerator table that SetAccelerators gave it, if any.
    int Run(HWND mainWindow);

    // The keys of window's accelerators, as table says, become its commands
    // (WM_COMMAND with 1 above the identifier) in Run's loop; a null table
    // forgets window's. table stays the caller's.
    void SetAccelerators(HWND window, HACCEL table);

private:
    HWND owner_;
    std::vector<std::pair<HWND, HACCEL>> accelerators_;
};

} // namespace platform
