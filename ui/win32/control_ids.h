#pragma once

// The Win32 editor's resource and control identifiers, which its tests use
// to find the controls as well.

#include "game/format.h"
#include "ui/win32/resource.h"
#include "ui/window_layout.h"

#include <cstddef>

namespace tolvane::win32 {

// The form's window class, named after its class.
inline constexpr wchar_t FormClass[] = L"TForm1";
// A level window's, and the classes of its grid and palette.
inline constexpr wchar_t LevelWindowClass[] = L"TLevelWindow";
inline constexpr wchar_t GridClass[] = L"TLevelGrid";
inline constexpr wchar_t PaletteClass[] = L"TTilePalette";

inline constexpr int IconId = TOLVANE_ICON;

// CheckBox3 is 103, Edit3 203, Button3 303; Save as, Button11, is 311.
// None is IDOK or IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int ControlId(layout::SlotControl control, int k)
{
    return 100 * (static_cast<int>(control) + 1) + k;
}
inline constexpr int SaveAsId = ControlId(layout::SlotControl::Button, LevelCount + 1);
// Label1 is 401, Label2 402.
constexpr int LabelId(int n)
{
    return 400 + n;
}

// The first item of a slot's context menu, which opens its level window.
inline constexpr int EditLevelId = 450;

// A level window's parts.
inline constexpr int GridId = 501;
inline constexpr int PaletteId = 502;
inline constexpr int ToolBarId = 503;
inline constexpr int BrushId = 504;
inline constexpr int NotesId = 505;
inline constexpr int StatusId = 506;
// A tool's button: 601 for the first of layout::ToolButtons.
constexpr int ToolId(layout::LevelTool tool)
{
    return 601 + static_cast<int>(tool);
}
// The menu item of a command, and the accelerator of each row of
// layout::CommandKeys: 701 for the first row.
constexpr int CommandId(std::size_t row)
{
    return 701 + static_cast<int>(row);
}

} // namespace tolvane::win32
