#pragma once

// The editor's window as every front end builds it: its place and font, its
// controls with their names, places, captions and accessible names, and the
// settings of its file dialogs. No toolkit here: each front end turns this
// into controls of its own, in a loop over the slots, and tabs down each
// kind of SlotControls in turn, then to Save as.

#include "game/format.h"
#include "game/palette.h"
#include "game/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// The context menu of the window's free area, its labels and Save as: the
// game image that saves start from, and the text of each item, its
// accelerator after "&".
enum class BaseCommand { StartFromGameFile, ApplyPatch, StartFromBuiltIn };
struct BaseMenuItem {
    BaseCommand command;
    const char *caption;
};
inline constexpr BaseMenuItem BaseMenu[] = {
    {BaseCommand::StartFromGameFile, "&Start from a game file…"},
    {BaseCommand::ApplyPatch, "&Apply a patch…"},
    {BaseCommand::StartFromBuiltIn, "Start from the &built-in game"},
};
// The open dialogs of its first two items.
inline constexpr const char *GameOpenFilter = SaveFilter;
inline constexpr char PatchOpenFilter[] = "*.bps;*.ips|*.bps;*.ips|*.bps|*.bps|*.ips|*.ips|*.*|*.*";

// The error box when more level files are dropped on slot k's path box than
// there are slots from k to the last: its text and the detail below it.
std::string TooManyFilesText(std::size_t files, int k);
std::string TooManyFilesDetail(int k);

// Where a slot's tooltip of width by height stands, all in screen pixels:
// level with the slot's row, beside the window's frame on the side where
// the screen has room for it, right before left, so that it covers nothing
// of the window. Where neither side has room, below the row or else above
// it, within the screen: never over the row, whose control the pointer
// rests on.
Place TipPlace(int width, int height, Place frame, Place row, Place screen);

struct FileType {
    std::string description;
    // Patterns separated by ";", as "*.txt"; "*.*" means every file.
    std::string patterns;

    bool operator==(const FileType &) const = default;
};

// The file types of a filter, in order; a description without a pattern
// is dropped.
std::vector<FileType> FileTypes(std::string_view filter);

// The type, counted from 1, that a save dialog offering name opens on: the
// first whose pattern name ends in, regardless of case, else the first that
// means every file, else 1. A dialog that adds its type's ending to a name
// (Windows' does) then keeps the name offered as it is.
int FileTypeOf(std::string_view filter, std::string_view name);

// The level window: one for each slot, opened from the item below on the
// context menu of the slot's row. Texts here are UTF-8; a path in them is
// in the file system's encoding.

// "&Edit level 03…": both toolkits take the character after "&" as the
// item's accelerator, EditLevelAccelerator.
std::string EditLevelItem(int k);
inline constexpr char EditLevelAccelerator = 'E';

// A path box's own items, below EditLevelItem and a line, where a toolkit's
// edit box takes no item of ours into its menu and the front end makes the
// whole menu: the edit box's usual items, named as the system names them.
enum class PathBoxItem { Undo, Cut, Copy, Paste, Delete, SelectAll };
struct PathBoxMenuItem {
    const char *caption;
    PathBoxItem item;
    // A line above it.
    bool apart;
};
inline constexpr PathBoxMenuItem PathBoxMenu[] = {
    {"&Undo", PathBoxItem::Undo, true},      {"Cu&t", PathBoxItem::Cut, true},
    {"&Copy", PathBoxItem::Copy, false},     {"&Paste", PathBoxItem::Paste, false},
    {"&Delete", PathBoxItem::Delete, false}, {"Select &All", PathBoxItem::SelectAll, true},
};

// "Level 03 — castle.txt — Tolvane Editor" for a level to be saved at a
// path ending in castle.txt, "Level 03 — Tolvane Editor" for an untitled
// one, with "*" before it while changed since it was last saved.
std::string LevelCaption(int k, const std::string &path, bool changed);

// The last part of a path, after its last separator.
std::string FileNameOf(const std::string &path);

// A cell and its code as the status line and a screen reader say them,
// counted from 1: row 2, column 6 (from 0) holding 39 is "Row 3, column 7: 39".
std::string CellText(int r, int c, std::uint8_t code);

// The status line's addition while a code is typed: "Typing 30".
std::string EntryText(const std::string &digits);

// The brush beside the tool buttons: "Brush: 39".
std::string BrushText(std::uint8_t code);

// The question when a changed level window closes, and its three answers.
std::string SaveChangesQuestion(int k);
inline constexpr char SaveAnswer[] = "Save";
inline constexpr char DontSaveAnswer[] = "Don't save";
inline constexpr char CancelAnswer[] = "Cancel";

// The level window's save dialog, for Save of an untitled level, Save as and
// Export: a type for each format that a level is exported in by the ending
// of its name (LevelFormatFor), and "level03.txt" offered for slot 3.
inline constexpr char LevelSaveFilter[] = "*.txt|*.txt|*.csv|*.csv|*.tmx|*.tmx|*.png|*.png|*.*|*.*";
std::string LevelFileName(int k);
// The open dialog of Ctrl+O, which loads another level file's grid.
inline constexpr const char *LevelOpenFilter = OpenFilter;

// The tools, in the order of their buttons, each chosen by its key.
enum class LevelTool { Pencil, Rectangle, Fill, Select };
struct ToolButton {
    const char *name;
    const char *description;
    LevelTool tool;
    // An upper-case letter, pressed without Ctrl.
    char key;
};
inline constexpr ToolButton ToolButtons[] = {
    {"Pencil", "Paint cells with the brush code", LevelTool::Pencil, 'B'},
    {"Rectangle", "Fill a rectangle with the brush code", LevelTool::Rectangle, 'R'},
    {"Fill", "Fill an area of one code with the brush code", LevelTool::Fill, 'F'},
    {"Select", "Select a rectangle of cells, or drag the selection to move it", LevelTool::Select, 'S'},
};
const ToolButton &ToolButtonOf(LevelTool tool);
// "Pencil (B)", the tool button's caption.
std::string ToolCaption(const ToolButton &button);

// The commands of the level window that its keys give, with the text a menu
// would show for each.
enum class LevelCommand { Save, SaveAs, Export, Load, Close, Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };
struct CommandKey {
    LevelCommand command;
    // The key: an upper-case letter, or 0 for Delete.
    char key;
    bool shift;
    // "&Save", with its accelerator marked, and the keys as the menu says them.
    const char *caption;
    const char *shortcut;
};
// With Ctrl, except Delete. A command may have more than one row, the first
// of which a menu shows.
inline constexpr CommandKey CommandKeys[] = {
    {LevelCommand::Save, 'S', false, "&Save", "Ctrl+S"},
    {LevelCommand::SaveAs, 'S', true, "Save &as…", "Ctrl+Shift+S"},
    {LevelCommand::Export, 'E', false, "&Export…", "Ctrl+E"},
    {LevelCommand::Load, 'O', false, "&Load a level file…", "Ctrl+O"},
    {LevelCommand::Close, 'W', false, "&Close", "Ctrl+W"},
    {LevelCommand::Undo, 'Z', false, "&Undo", "Ctrl+Z"},
    {LevelCommand::Redo, 'Y', false, "&Redo", "Ctrl+Y"},
    {LevelCommand::Redo, 'Z', true, "&Redo", "Ctrl+Shift+Z"},
    {LevelCommand::Cut, 'X', false, "Cu&t", "Ctrl+X"},
    {LevelCommand::Copy, 'C', false, "&Copy", "Ctrl+C"},
    {LevelCommand::Paste, 'V', false, "&Paste", "Ctrl+V"},
    {LevelCommand::Delete, 0, false, "&Delete", "Del"},
    {LevelCommand::SelectAll, 'A', false, "Select &all", "Ctrl+A"},
};

// The first row of CommandKeys for command.
const CommandKey &CommandKeyOf(LevelCommand command);
// A menu item for command: its caption, a tab, and its keys; both toolkits
// show what follows the tab as the item's keys.
std::string MenuItemText(LevelCommand command);

// The level window's menus, each with its commands in order.
inline constexpr LevelCommand FileCommands[] = {LevelCommand::Save, LevelCommand::SaveAs, LevelCommand::Export,
                                                LevelCommand::Load, LevelCommand::Close};
inline constexpr LevelCommand EditCommands[] = {LevelCommand::Undo,     LevelCommand::Redo,  LevelCommand::Cut,
                                                LevelCommand::Copy,     LevelCommand::Paste, LevelCommand::Delete,
                                                LevelCommand::SelectAll};
struct CommandMenu {
    const char *caption;
    std::span<const LevelCommand> commands;
};
inline constexpr CommandMenu CommandMenus[] = {{"&File", FileCommands}, {"&Edit", EditCommands}};

// What a screen reader says of the level window's parts beside their
// captions.
inline constexpr char GridDescription[] =
    "The level's 14 rows of 20 cells: arrow keys move, digits type a code, Enter puts it in";
inline constexpr char PaletteName[] = "Palette";
inline constexpr char PaletteDescription[] = "The game's tile codes 0 to 39: click one to paint with it";
inline constexpr char StatusName[] = "Status";
inline constexpr char NotesName[] = "Warnings";

// The codes the palette offers, PaletteColumns to a row.
inline constexpr int PaletteCodes = BuiltInTileCodes;
inline constexpr int PaletteColumns = LevelColumns;

// Where the grid is drawn: its picture (LevelPicture) scaled by a whole
// number, at least 1, with room for the column numbers above it and the row
// numbers to its left, placed in the middle of what is left.
inline constexpr int RowNumbersWidth = 24;
inline constexpr int ColumnNumbersHeight = 16;
// The grid's scale when the window opens, where the screen has room.
inline constexpr int OpeningScale = 2;

struct TilesFit {
    // Each pixel of the picture is scale x scale pixels, and its top left
    // one is at left, top.
    int scale;
    int left, top;
};
// The fit of a picture of rows x columns cells into width x height pixels,
// less the margin to its left and the one above it.
TilesFit FitTiles(int width, int height, int rows, int columns, int marginLeft = 0, int marginTop = 0);
// The size of a picture of rows x columns cells drawn at scale.
Place TilesPlace(const TilesFit &fit, int rows, int columns);
// The pixels of the cell of row r, column c, with the lines around it.
Place CellPlace(const TilesFit &fit, int r, int c);
// The cell at a pixel; outside the picture one outside the grid.
Cell CellAtPixel(const TilesFit &fit, int x, int y);

// Drawn over the picture: the cell cursor's frame, in two colours so that it
// shows on every tile; the selection's frame; and the cell of a code being
// typed, filled with EntryBackground and the digits in EntryText.
inline constexpr Rgb CursorOuter{0, 0, 0};
inline constexpr Rgb CursorInner{255, 255, 255};
inline constexpr Rgb SelectionFrame{255, 215, 0};
inline constexpr Rgb EntryBackground{255, 255, 255};
inline constexpr Rgb EntryColour{0, 0, 0};
// The frames' width in pixels of the picture, before it is scaled.
inline constexpr int FrameWidth = 2;
// The editor's answer to its command line, arguments without the program's
// name: the usage for "-h" or "--help", the version line for "--version",
// either printed before any window is made; nothing for any other
// arguments, which the window ignores. "--" ends what is looked at.
std::optional<std::string> CommandLineAnswer(const std::vector<std::string> &arguments);

} // namespace tolvane::layout
