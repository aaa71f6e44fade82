#pragma once

#include "editing/level_window.h"
#include "game/types.h"
#include "ui/win32/picture_bitmap.h"
#include "ui/window_layout.h"

#include <windows.h>

#include <bitset>
#include <functional>
#include <optional>

// The grid of a level window, a window of our own class on the Win32 API:
// the level's picture (LevelEditor::Picture) enlarged a whole number of
// times to fit, at least once, with the cell cursor, the selection and the
// code being typed drawn over it and the row and column numbers along its
// edges. It turns keys and the mouse into calls of the level window's core
// and draws only the cells that Redraw names. Its window text is the
// cursor's cell as CursorText says it, which is what a screen reader reads
// of it.
class GridView {
public:
    // Runs a call into the core where a failure of it is shown, then lets the
    // level window draw what the core names.
    using Input = std::function<void(const std::function<void()> &)>;

    // Makes the grid as the child id of parent, drawing level's editor.
    GridView(HWND parent, int id, tolvane::editing::LevelWindow &level, Input input);
    GridView(const GridView &) = delete;
    GridView &operator=(const GridView &) = delete;

    HWND Handle() const { return window_; }

    // The numbers' font, and dpi for the room they take.
    void SetLook(HFONT font, UINT dpi);
    // The client size in which the picture is drawn at scale.
    SIZE SizeAt(int scale) const;

    // Takes cells anew from the editor's picture and draws them again, with
    // what lies over them.
    void Redraw(const std::bitset<tolvane::LevelGridSize> &cells);
    // Gives the cursor's cell to a screen reader.
    void Announce();

private:
    template <class Object>
    friend LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window) { window_ = window; }
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    tolvane::layout::TilesFit Fit() const;
    RECT PlaceOf(tolvane::Cell cell) const;
    void Paint(HDC dc, const RECT &client) const;
    // The mouse at a point of the client area, with the keys held.
    void Mouse(UINT message, POINT at, WPARAM keys);
    tolvane::editing::LevelEditor &Editor() { return level_.Editor(); }

    tolvane::editing::LevelWindow &level_;
    Input input_;
    PictureBitmap picture_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    // The cell under the pointer at the last mouse message, for Ctrl pressed
    // or let go while dragging.
    tolvane::Cell pointer_;
    bool tracking_ = false;
};
