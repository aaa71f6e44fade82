#pragma once

#include "editing/level_opening.h"
#include "editing/level_window.h"
#include "platform/win32/application.h"
#include "platform/win32/file_dialog.h"
#include "ui/win32/grid_view.h"
#include "ui/win32/palette_view.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// The level window of one slot, on the Win32 API: a normal, resizable
// top-level window owned by the main window, with a menu of the level's
// commands, the tool buttons and the brush on a tool bar, the palette, the
// grid, the check's warnings and a status line, scaled by its monitor's
// pixels per inch. What any of it does is the core's
// (editing::LevelWindow): the window turns input into its calls, draws what
// it names, and is its host, with the system's dialogs, clipboard and beep.
class TLevelWindow final : public tolvane::editing::LevelWindowHost {
public:
    // What the window tells the main window.
    class Owner {
    public:
        // The level of slot k was saved at path.
        virtual void LevelSaved(int k, const std::string &path) = 0;
        // The window of slot k is closed: its owner is to delete it now,
        // inside this call.
        virtual void LevelClosed(int k) = 0;

    protected:
        ~Owner() = default;
    };

    // Makes and shows the window of slot k, owned by ownerWindow, beside it
    // on its monitor, with what opening holds; its keys go through
    // application's message loop.
    TLevelWindow(platform::Application &application, HWND ownerWindow, Owner &owner, int k,
                 tolvane::editing::LevelOpening opening);
    ~TLevelWindow();
    TLevelWindow(const TLevelWindow &) = delete;
    TLevelWindow &operator=(const TLevelWindow &) = delete;

    HWND Handle() const { return window_; }
    const tolvane::editing::LevelWindow &Level() const { return level_; }
    // Brings the window, or the dialog it waits for, to the front.
    void Raise() const;

    std::optional<std::string> AskSavePath(const std::string &offered) override;
    std::optional<std::string> AskOpenPath() override;
    tolvane::editing::CloseAnswer AskSaveChanges(const std::string &question) override;
    void ShowError(const std::string &text, const std::string &detail) override;
    void Beep() override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string &text) override;
    void CloseWindow() override;
    void Saved(const std::string &path) override;

private:
    template <class Object>
    friend LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window) { window_ = window; }
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(WORD id, bool accelerator);
    // Runs input into the core; what fails in it is shown in the error box,
    // as the main window shows it. Then draws what the core names.
    void Input(const std::function<void()> &input);
    void Show(const tolvane::editing::Dirty &dirty);
    void MakeToolBar();
    // Sets the fonts and sizes for dpi pixels per inch.
    void Scale(UINT dpi);
    // The client size that shows the grid at scale.
    SIZE ClientSizeAt(int scale) const;
    // The warnings' height, a line each; 0 without any.
    int NotesHeight() const;
    void Layout();

    platform::Application &application_;
    Owner &owner_;
    tolvane::editing::LevelWindow level_;
    platform::FileDialog saveDialog_;
    platform::FileDialog openDialog_;
    HWND window_ = nullptr;
    HWND toolBar_ = nullptr;
    HWND brush_ = nullptr;
    HWND notes_ = nullptr;
    HWND status_ = nullptr;
    std::optional<GridView> grid_;
    std::optional<PaletteView> palette_;
    HACCEL accelerators_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};
