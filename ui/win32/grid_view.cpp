/*
 * Shows a level as a grid of numbered cells in a child window and turns mouse and keyboard
 * messages into calls on the level's editor. Message sorts what arrives, and the calls that act on
 * the editor run inside the input_ callback. The editor holds the cursor, selection and typed
 * entry; picture_ is the grid's own copy of the tiles, which Redraw brings up to date cell by
 * cell. Painting, hit testing and invalidation all take their geometry from Fit, so they agree at
 * any window size.
 */
#include "ui/win32/grid_view.h"

#include "game/level_picture.h"
#include "platform/win32/unicode.h"
#include "ui/win32/accessible.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_procedure.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

namespace {

namespace editing = tolvane::editing;
namespace layout = tolvane::layout;
using tolvane::Cell;

// GetKeyState sets the high bit of a pressed key, which makes the result negative. It tells the
// state as of the message being handled, not of this instant.
bool Held(int key)
{
    return ::GetKeyState(key) < 0;
}

// A key that the core takes, from its WM_KEYDOWN: the keys of its own names,
// and letters with Ctrl, which make no character. Alt with Ctrl is AltGr,
// which makes characters; the core leaves keys with Alt alone.
std::optional<editing::KeyPress> KeyOf(WPARAM key)
{
    const auto press = [](editing::Key name, char character = 0) {
        return editing::KeyPress{name, character, Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU)};
    };
    switch (key) {
    case VK_LEFT:
        return press(editing::Key::Left);
    case VK_RIGHT:
        return press(editing::Key::Right);
    case VK_UP:
        return press(editing::Key::Up);
    case VK_DOWN:
        return press(editing::Key::Down);
    case VK_HOME:
        return press(editing::Key::Home);
    case VK_END:
        return press(editing::Key::End);
    case VK_RETURN:
        return press(editing::Key::Enter);
    case VK_TAB:
        return press(editing::Key::Tab);
    case VK_BACK:
        return press(editing::Key::Backspace);
    case VK_DELETE:
        return press(editing::Key::Delete);
    case VK_ESCAPE:
        return press(editing::Key::Escape);
    default:
        // A letter without Ctrl is left for its WM_CHAR, so that it acts once and not twice.
        if (key >= 'A' && key <= 'Z' && Held(VK_CONTROL))
            return press(editing::Key::Character, static_cast<char>(key));
        return std::nullopt;
    }
}

// A character that the core takes, from its WM_CHAR: digits of any key,
// " " and ",", and letters as the upper-case letter of their key.
std::optional<editing::KeyPress> CharacterOf(WPARAM character)
{
    const bool digit = character >= L'0' && character <= L'9';
    if (digit || character == L' ' || character == L',')
        return editing::KeyPress{editing::Key::Character, static_cast<char>(character)};
    if (character >= L'a' && character <= L'z')
        return editing::KeyPress{editing::Key::Character, static_cast<char>(character - L'a' + L'A')};
    if (character >= L'A' && character <= L'Z')
        return editing::KeyPress{editing::Key::Character, static_cast<char>(character)};
    // Control characters end here, such as the 8 that follows Backspace or the 3 that follows
    // Ctrl+C; KeyOf has already taken those keys from WM_KEYDOWN.
    return std::nullopt;
}

} // namespace

GridView::GridView(HWND parent, int id, editing::LevelWindow &level, Input input)
    : level_(level), input_(std::move(input)), picture_(level.Editor().Picture())
{
    // A window class is registered once per process, so the static's initializer runs for the
    // first grid only.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Any change of size repaints the whole window, since the scale and place of the tiles
        // depend on the client area.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = ObjectWindowProc<GridView>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_CROSS);
        windowClass.lpszClassName = tolvane::win32::GridClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    static_cast<void>(registered);
    ::CreateWindowExW(0, tolvane::win32::GridClass, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), this);
    // Both calls below use window_, so it has to be set while CreateWindowExW is still running, by
    // way of the this pointer passed to it.
    Annotate(window_, CHILDID_SELF, {}, layout::GridDescription);
    Announce();
}

// The font is kept as a handle and selected at each paint, so it has to stay valid as long as the
// grid can paint with it. A new dpi also changes the number strips and with them the place of the
// tiles.
void GridView::SetLook(HFONT font, UINT dpi)
{
    font_ = font;
    dpi_ = dpi;
    ::InvalidateRect(window_, nullptr, FALSE);
}

// The client size that tiles at scale need together with the number strips. The strips grow with
// dpi_, so SetLook has to come before this for the answer to fit the monitor.
SIZE GridView::SizeAt(int scale) const
{
    const layout::Place place = layout::TilesPlace({scale, 0, 0}, tolvane::LevelRows, tolvane::LevelColumns);
    return {place.width + Scaled(layout::RowNumbersWidth, dpi_),
            place.height + Scaled(layout::ColumnNumbersHeight, dpi_)};
}

// Worked out afresh from the client area at each call, so there is no stored geometry to go stale
// after a resize.
layout::TilesFit GridView::Fit() const
{
    RECT client{};
    ::GetClientRect(window_, &client);
    return layout::FitTiles(client.right, client.bottom, tolvane::LevelRows, tolvane::LevelColumns,
                            Scaled(layout::RowNumbersWidth, dpi_), Scaled(layout::ColumnNumbersHeight, dpi_));
}

RECT GridView::PlaceOf(Cell cell) const
{
    return RectOf(layout::CellPlace(Fit(), cell.row, cell.column));
}

// A cell outside cells keeps its old pixels on the screen until something else invalidates it, so
// the set has to cover cursor and selection changes as well as new tiles.
void GridView::Redraw(const std::bitset<tolvane::LevelGridSize> &cells)
{
    for (int r = 0; r < tolvane::LevelRows; ++r) {
        for (int c = 0; c < tolvane::LevelColumns; ++c) {
            if (!cells.test(tolvane::CellIndex(r, c)))
                continue;
            // The copy is updated before its place is invalidated, or the next paint would draw
            // the old tile again.
            picture_.Update(level_.Editor().Picture(), tolvane::PictureCell(r, c));
            const RECT place = PlaceOf({r, c});
            ::InvalidateRect(window_, &place, FALSE);
        }
    }
}

// The window's text serves as the grid's accessible name, which the constructor leaves alone by
// annotating an empty one. The event tells screen readers that the name has changed.
void GridView::Announce()
{
    ::SetWindowTextW(window_, platform::ToUtf16(level_.Editor().CursorText()).value_or(L"").c_str());
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

// The order of drawing is the order of overlap: background, numbers, picture, typed entry,
// selection frame and last the cursor's frame.
void GridView::Paint(HDC dc, const RECT &client) const
{
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const layout::TilesFit fit = Fit();
    const int scale = fit.scale;
    const int pitch = tolvane::PictureCellPitch * scale;
    const int gap = Scaled(4, dpi_);

    // Selected back at the end, so that the caller's device context does not keep font_.
    HGDIOBJ oldFont = ::SelectObject(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // Counted from 1, as the status line counts them.
    for (int r = 0; r < tolvane::LevelRows; ++r) {
        RECT place{fit.left - Scaled(layout::RowNumbersWidth, dpi_), fit.top + r * pitch, fit.left - gap,
                   fit.top + (r + 1) * pitch + scale};
        ::DrawTextW(dc, std::to_wstring(r + 1).c_str(), -1, &place, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    for (int c = 0; c < tolvane::LevelColumns; ++c) {
        RECT place{fit.left + c * pitch, fit.top - Scaled(layout::ColumnNumbersHeight, dpi_),
                   fit.left + (c + 1) * pitch + scale, fit.top - gap / 2};
        ::DrawTextW(dc, std::to_wstring(c + 1).c_str(), -1, &place, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    }
    picture_.Draw(dc, fit.left, fit.top, scale);

    const editing::LevelEditor &editor = level_.Editor();
    const Cell cursor = editor.Cursor();
    // A number still being typed covers the cursor's cell on the screen only; picture_ keeps the
    // tile beneath it.
    if (!editor.Entry().empty()) {
        const tolvane::PixelRect inside = tolvane::PictureCell(cursor.row, cursor.column);
        // Picture pixels become client pixels: with scale 2, a cell 10 pixels into the picture
        // starts 20 to the right of fit.left.
        RECT place{fit.left + inside.left * scale, fit.top + inside.top * scale,
                   fit.left + (inside.left + inside.width) * scale, fit.top + (inside.top + inside.height) * scale};
        HBRUSH background = ::CreateSolidBrush(ColourOf(layout::EntryBackground));
        ::FillRect(dc, &place, background);
        ::DeleteObject(background);
        // The digits as large as three of them fit across the cell.
        HFONT digits =
            ::CreateFontW(-(inside.height * scale * 3 / 5), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, nullptr);
        ::SelectObject(dc, digits);
        ::SetTextColor(dc, ColourOf(layout::EntryColour));
        // Widened character by character, which is right for digits. Below, font_ is selected
        // again before the temporary font is deleted, since GDI objects must not be deleted while
        // selected.
        const std::wstring entry(editor.Entry().begin(), editor.Entry().end());
        ::DrawTextW(dc, entry.c_str(), -1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, font_);
        ::DeleteObject(digits);
    }
    if (const auto selection = editor.Selection()) {
        // The selection's bottom and right are inclusive, so the frame runs from the first cell's
        // upper left corner to the last cell's lower right.
        const RECT first = PlaceOf({selection->top, selection->left});
        const RECT last = PlaceOf({selection->bottom, selection->right});
        DrawFrame(dc, {first.left, first.top, last.right, last.bottom}, layout::FrameWidth * scale,
                  layout::SelectionFrame);
    }
    DrawCursorFrame(dc, PlaceOf(cursor), scale);
    ::SelectObject(dc, oldFont);
}

void GridView::Mouse(UINT message, POINT at, WPARAM keys)
{
    const Cell cell = layout::CellAtPixel(Fit(), at.x, at.y);
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // Remembered for the Ctrl key's messages, which carry no position.
    pointer_ = cell;
    switch (message) {
    // The focus comes first, so that keys pressed after a click go to the grid.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ::SetFocus(window_);
        input_([&] {
            Editor().Press(cell, message == WM_LBUTTONDOWN ? editing::MouseButton::Left : editing::MouseButton::Right,
                           ctrl);
        });
        // The pointer's moves reach the grid outside it too until the release.
        if (Editor().Dragging())
            ::SetCapture(window_);
        break;
    case WM_MOUSEMOVE:
        // The system sends WM_MOUSELEAVE once per request. tracking_ keeps each move from asking
        // again, and a failed request is tried again at the next move.
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            tracking_ = ::TrackMouseEvent(&track) != FALSE;
        }
        input_([&] {
            if (Editor().Dragging())
                Editor().Drag(cell, ctrl);
            else
                Editor().Hover(cell);
        });
        break;
    case WM_LBUTTONUP:
        input_([&] {
            if (Editor().Dragging())
                Editor().Release(cell, ctrl);
        });
        // The release has to reach the editor before this: ReleaseCapture sends WM_CAPTURECHANGED
        // at once, and its handler cancels a drag that is still going on.
        if (::GetCapture() == window_)
            ::ReleaseCapture();
        break;
    default:
        break;
    }
}

// A message dealt with returns from its case; one that breaks out of the switch gets the system's
// default handling.
LRESULT GridView::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Without this, a dialog manager would take Tab, the arrows, Enter and Esc for moving
        // between controls and pressing buttons.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Ctrl, pressed or let go while the selection is dragged, copies it
        // or moves it again as it lies now; no other key but Esc keeps a drag.
        if (wParam == VK_CONTROL) {
            if (Editor().Dragging())
                input_([&] { Editor().Drag(pointer_, message == WM_KEYDOWN); });
            return 0;
        }
        if (message == WM_KEYDOWN) {
            if (const auto press = KeyOf(wParam)) {
                // Read right after input_ returns, so input_ has to run its argument before
                // returning. A key that the level does not handle goes on to DefWindowProcW.
                bool handled = false;
                input_([&] { handled = level_.KeyDown(*press); });
                if (handled)
                    return 0;
            }
        }
        break;
    case WM_CHAR:
        if (const auto press = CharacterOf(wParam)) {
            input_([&] { level_.KeyDown(*press); });
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // The macros keep the sign: while the mouse is captured, a pointer left of or above the
        // window has negative coordinates.
        Mouse(message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        return 0;
    case WM_MOUSELEAVE:
        // The request is used up, so the next move has to make a new one.
        tracking_ = false;
        // During a drag the pointer may leave the window without the editor being told that it
        // hovers over no cell.
        if (!Editor().Dragging())
            input_([&] { Editor().Hover(std::nullopt); });
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away before the release, by a window of the system's or
        // another program's: the drag leaves the level as it was.
        if (Editor().Dragging())
            input_([&] { Editor().CancelDrag(); });
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done. WM_PAINT covers the whole client area itself, and erasing
        // first would flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window_, &paint);
        RECT client{};
        ::GetClientRect(window_, &client);
        // Drawn off the screen first, so that what lies over the picture
        // never flickers.
        HDC buffer = ::CreateCompatibleDC(dc);
        // At least 1 by 1, because the client area can be empty, as it is when the window is
        // created. It is made to match dc, not buffer: a new memory context holds a monochrome
        // bitmap, and one matching that would lose the colours.
        HBITMAP bitmap =
            ::CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        // Kept to be selected back before the bitmap is deleted.
        HGDIOBJ old = ::SelectObject(buffer, bitmap);
        // The whole client area is drawn into the buffer, but only the part that needs repainting
        // is copied to the screen.
        Paint(buffer, client);
        const RECT &dirty = paint.rcPaint;
        ::BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, buffer, dirty.left,
                 dirty.top, SRCCOPY);
        ::SelectObject(buffer, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(buffer);
        ::EndPaint(window_, &paint);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}
