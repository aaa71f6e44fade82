#pragma once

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
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The editor's one window, on the Win32 API: a tool window with ten level
// slots, each a check box that selects it, a path box for its level file and
// an Open button, and Save as, laid out as ui/window_layout.h says and
// scaled by its monitor's pixels per inch. Resting the pointer on a slot's
// check box or path box shows the level that the slot would place; its
// row's context menu opens the slot's level window, one at most, owned by
// the form and closed with it.
class TForm1 final : private TLevelWindow::Owner {
public:
    // Makes the window, owned by application's, at its place, hidden; saves
    // write image, which the window changes only through saves.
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

    // The handlers of the layout's controls; those of the slots are written
    // once, for slot k. What they throw is shown in the error box.
    void CheckBoxClick(int k);
    void ButtonClick(int k);
    void Button11Click();
    // The first item of slot k's context menu: opens its level window with
    // what editing::OpenSlot says, or brings the one open to the front.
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

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id);
    // Runs a handler from the window procedure. An exception may not pass
    // through the system's frames, so one that leaves handler stops here, in
    // the error box, and the window goes on.
    void Handle(const std::function<void()> &handler);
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
    // The context menu of the slot's row that control is in, at a point of
    // the screen, or below control for the keyboard's; false for a control
    // of no slot.
    bool ShowSlotMenu(HWND control, LPARAM at);
    // Closes every level window as its close box would, which asks first
    // where the level has changed; false when one stays open.
    bool CloseLevels();
    void LevelSaved(int k, const std::string &path) override;
    void LevelClosed(int k) override;

    platform::Application &application_;
    tolvane::GameImage &image_;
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
