#pragma once

#include "editing/main_window.h"
#include "game/game_image.h"
#include "game/types.h"
#include "platform/win32/application.h"
#include "platform/win32/file_dialog.h"
#include "ui/win32/level_window.h"
#include "ui/win32/slot_tooltip.h"
#include "ui/window_layout.h"

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

// The editor's one window, on the Win32 API: a tool window with ten level
// slots, each a check box that selects it, a path box for its level file and
// an Open button, and Save as, laid out as ui/window_layout.h says and
// scaled by its monitor's pixels per inch. Resting the pointer on a slot's
// check box or path box shows the level that the slot would place; its
// row's context menu opens the slot's level window, one at most, owned by
// the form and closed with it. What it does is its presenter's
// (editing/main_window.h); this holds the controls and the level windows and
// hands it their messages.
class TForm1 final : private tolvane::editing::MainWindowHost, private TLevelWindow::Owner {
public:
    // Makes the window, owned by application's, at its place, hidden; saves
    // write image, which the window changes only through saves and the base
    // commands of its context menu.
    TForm1(platform::Application &application, tolvane::GameImage &image);
    ~TForm1();
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    HWND Handle() const { return form_; }
    // Shows the window with the focus on CheckBox1.
    void Show();

    // The ten slots as the window holds them: ticked or not, and the text of
    // the path box as UTF-8.
    tolvane::LevelSlots Slots() const;
    // Slot k alone.
    tolvane::LevelSlot Slot(int k) const;

    // What the window does, the handlers of its controls among it.
    tolvane::editing::MainWindow &Presenter() { return presenter_; }
    // The first item of slot k's context menu: opens its level window with
    // what the presenter's OpenLevel says, or brings the one open to the
    // front.
    void EditLevel(int k);
    // Slot k's level window while it is open, else null.
    TLevelWindow *LevelWindow(int k) const { return levels_[tolvane::SlotIndex(k)].get(); }

    struct SlotRow {
        HWND checkBox;
        HWND edit;
        HWND button;

        HWND control(tolvane::layout::SlotControl kind) const;
    };
    const SlotRow &Row(int k) const { return rows_[tolvane::SlotIndex(k)]; }

    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Button11 = nullptr;
    platform::FileDialog OpenDialog1;
    platform::FileDialog SaveDialog1;
    // The open dialogs of the context menu's game file and patch.
    platform::FileDialog OpenDialog2;
    platform::FileDialog OpenDialog3;

private:
    bool Ticked(int k) const override;
    std::string PathText(int k) const override;
    void SetPathText(int k, const std::string &path) override;
    void ClickCheckBox(int k) override;
    void EnableRow(int k, bool enabled) override;
    std::optional<std::string> AskFile(tolvane::editing::MainDialog dialog) override;
    void ShowError(const std::string &text, const std::string &detail) override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id);
    // The context menu asked of control (of the form, for a disabled control
    // at the point) at a point of the screen, or from the keys: its row's
    // menu for a control of a row; elsewhere, on the form's free area, its
    // labels and Save as, the menu of the game to start from.
    void ShowContextMenu(HWND control, LPARAM at);
    void ShowSlotMenu(int k, HWND control, POINT at);
    void ShowBaseMenu(POINT at);
    // Where control is: its row and kind, k 0 for a control of no row.
    tolvane::editing::DropPlace PlaceOf(HWND control) const;
    // Places the controls and sets their font for dpi pixels per inch.
    void Scale(UINT dpi);
    void AddTooltip(HWND control);
    static LRESULT CALLBACK TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data);
    // Makes tip_ for the slot of control, reading its level file now.
    void OpenTip(HWND control);
    // Gives the tooltip, about to be placed by pos, the room that tip_ takes.
    void FitTip(WINDOWPOS &pos) const;
    // The control at a point of the screen, a disabled one too.
    HWND ControlAt(POINT at) const;
    // Files dropped onto control, or onto the form where control is null.
    void Dropped(HDROP drop, HWND control);
    // Closes every level window as its close box would, which asks first
    // where the level has changed; false when one stays open.
    bool CloseLevels();
    void LevelSaved(int k, const std::string &path) override;
    void LevelClosed(int k) override;

    platform::Application &application_;
    tolvane::editing::MainWindow presenter_;
    HWND form_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    // The control that had the focus when the window was last deactivated.
    HWND focus_ = nullptr;
    // What the tooltip shows while it is open.
    std::optional<SlotToolTip> tip_;
    std::array<SlotRow, tolvane::LevelCount> rows_{};
    std::array<std::unique_ptr<TLevelWindow>, tolvane::LevelCount> levels_;
};
