#pragma once

// The editor's window as every front end builds it: its place and font, its
// controls with their names, places, captions and accessible names, and the
// settings of its file dialogs. No toolkit here: each front end turns this
// into controls of its own, in a loop over the slots, and tabs down each
// kind of SlotControls in turn, then to Save as.

#include "game/format.h"

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::layout {

// The program's title: the caption of its window and of its error boxes,
// and its name in the task bar.
inline constexpr char EditorTitle[] = "Tolvane Editor";

// A rectangle in client pixels at 96 pixels per inch.
struct Place {
    int left, top, width, height;

    bool operator==(const Place &) const = default;
};

// Form1: where its frame stands on the screen, the size of its client area,
// and its font.
inline constexpr Place FormPlace{389, 151, 266, 313};
inline constexpr char FontName[] = "MS Sans Serif";
// Pixels at 96 pixels per inch, negative for the height of the characters
// without the leading: 8 points.
inline constexpr int FontHeight = -11;
inline constexpr int FontPointSize = 8;

struct Label {
    const char *name;
    Place place;
    const char *caption;
};
inline constexpr Label Labels[] = {
    {"Label1", {8, 8, 26, 13}, "Level"},
    {"Label2", {48, 8, 22, 13}, "Path"},
};

// The three controls of a slot's row: slot k's are those of slot 1,
// SlotPitch * (k - 1) pixels lower.
enum class SlotControl { CheckBox, Edit, Button };
inline constexpr SlotControl SlotControls[] = {SlotControl::CheckBox, SlotControl::Edit, SlotControl::Button};
inline constexpr int SlotPitch = 24;

constexpr Place SlotPlace(SlotControl control, int k)
{
    constexpr Place firstRow[] = {{8, 32, 40, 17}, {48, 28, 160, 21}, {216, 32, 41, 17}};
    const Place first = firstRow[static_cast<int>(control)];
    return {first.left, first.top + SlotPitch * (k - 1), first.width, first.height};
}

// The check box's caption is the slot's, "01" to "10"; the path box has none.
std::string SlotCaptionOf(SlotControl control, int k);
// "CheckBox3", "Edit3", "Button3".
std::string ControlName(SlotControl control, int k);
// What a screen reader says of the control: "Level 03", "Path of level 03",
// "Open a level file for level 03".
std::string AccessibleName(SlotControl control, int k);
std::string AccessibleDescription(SlotControl control, int k);

inline constexpr char OpenCaption[] = "Open";
inline constexpr char SaveAsName[] = "Button11";
inline constexpr char SaveAsCaption[] = "Save as";
inline constexpr char SaveAsDescription[] = "Write the game file with the ticked levels placed";
inline constexpr Place SaveAsPlace{88, 280, 89, 25};

// The file dialogs' filters: pairs of a description and a pattern, all
// separated by "|".
inline constexpr char OpenFilter[] = "*.txt|*.txt|*.*|*.*";
inline constexpr char SaveFilter[] = "*.fxe|*.fxe|*.*|*.*";
// The file name the save dialog offers first.
inline constexpr char SaveFileName[] = "tolvane.fxe";

struct FileType {
    std::string description;
    // Patterns separated by ";", as "*.txt"; "*.*" means every file.
    std::string patterns;

    bool operator==(const FileType &) const = default;
};

// The file types of a filter, in order; a description without a pattern
// is dropped.
std::vector<FileType> FileTypes(std::string_view filter);

} // namespace tolvane::layout
