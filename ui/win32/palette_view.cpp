/*
 * Shows the tile codes as a clickable grid in a child window. The picture is rendered once at
 * construction; SetDpi and SetBrush then change only the scale or the framed code and ask for a
 * repaint, which WM_PAINT serves from that state. Painting and hit testing share the origin 0, 0
 * and scale_, so a click finds the cell drawn under it. A click only reports its code; the frame
 * moves when SetBrush is called.
 */
#include "ui/win32/palette_view.h"

#include "game/level_picture.h"
#include "platform/win32/unicode.h"
#include "ui/win32/accessible.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_procedure.h"
#include "ui/window_layout.h"

#include <windowsx.h>

#include <numeric>
#include <vector>

namespace {

namespace layout = tolvane::layout;

tolvane::RgbImage CodesPicture()
{
    std::vector<std::uint8_t> codes(layout::PaletteCodes);
    // Codes run upwards from 0, so a cell's index in the grid is its code; PlaceOf and the click
    // handler count on this.
    std::iota(codes.begin(), codes.end(), std::uint8_t{0});
    return tolvane::TilesPicture(codes, layout::PaletteColumns);
}

int Rows()
{
    // Rounds up so that a part-filled last row counts: 10 codes in 4 columns give 13 / 4 = 3 rows.
    return (layout::PaletteCodes + layout::PaletteColumns - 1) / layout::PaletteColumns;
}

} // namespace

PaletteView::PaletteView(HWND parent, int id, std::function<void(std::uint8_t)> picked)
    : picked_(std::move(picked)), picture_(CodesPicture())
{
    // A static's initialiser runs once, so later palettes reuse the registered class.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ObjectWindowProc<PaletteView>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
        windowClass.lpszClassName = tolvane::win32::PaletteClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    static_cast<void>(registered);
    ::CreateWindowExW(0, tolvane::win32::PaletteClass, platform::ToUtf16(layout::PaletteName).value_or(L"").c_str(),
                      WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      ::GetModuleHandleW(nullptr), this);
    Annotate(window_, CHILDID_SELF, {}, layout::PaletteDescription);
}

void PaletteView::SetDpi(UINT dpi)
{
    // The window keeps its old size here; Size gives the one that fits the new scale.
    scale_ = PictureScale(dpi);
    ::InvalidateRect(window_, nullptr, FALSE);
}

SIZE PaletteView::Size() const
{
    const layout::Place place = layout::TilesPlace({scale_, 0, 0}, Rows(), layout::PaletteColumns);
    return {place.width, place.height};
}

void PaletteView::SetBrush(std::uint8_t brush)
{
    // Both cells need repainting: one loses the frame, the other gains it. A code beyond the
    // palette has no cell to repaint.
    for (const std::uint8_t code : {brush_, brush}) {
        if (code >= layout::PaletteCodes)
            continue;
        const RECT place = PlaceOf(code);
        ::InvalidateRect(window_, &place, FALSE);
    }
    brush_ = brush;
}

RECT PaletteView::PlaceOf(std::uint8_t code) const
{
    return RectOf(layout::CellPlace({scale_, 0, 0}, code / layout::PaletteColumns, code % layout::PaletteColumns));
}

LRESULT PaletteView::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        const tolvane::Cell cell = layout::CellAtPixel({scale_, 0, 0}, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int code = cell.row * layout::PaletteColumns + cell.column;
        // The column needs its own check: with 16 columns, a click at row 1, column 16 would
        // otherwise count as code 32, the first of row 2. The last test rejects the unused end of
        // the last row.
        if (cell.row >= 0 && cell.column >= 0 && cell.column < layout::PaletteColumns && code < layout::PaletteCodes)
            picked_(static_cast<std::uint8_t>(code));
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so erasing first would only flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window_, &paint);
        RECT client{};
        ::GetClientRect(window_, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        picture_.Draw(dc, 0, 0, scale_);
        if (brush_ < layout::PaletteCodes)
            DrawCursorFrame(dc, PlaceOf(brush_), scale_);
        ::EndPaint(window_, &paint);
        return 0;
    }
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}
