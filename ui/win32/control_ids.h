#pragma once

// The Win32 editor's resource and control identifiers, which its tests use
// to find the controls as well.

#include "game/format.h"
#include "ui/win32/resource.h"
#include "ui/window_layout.h"

namespace tolvane::win32 {

// The form's window class, named after its class.
inline constexpr wchar_t FormClass[] = L"TForm1";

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

} // namespace tolvane::win32
