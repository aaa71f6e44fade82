/*
 * Supplies the fixed texts, names and geometry that a front end needs to build the editor's
 * windows, without touching any toolkit. No function keeps state: each works from its arguments
 * and the constant tables in the header. FileTypeOf chooses among the types that FileTypes splits
 * out of a filter, and the slot texts share SlotCaption's number. For the level grid, FitTiles is
 * called first; the scale and origin it returns feed TilesPlace, CellPlace and CellAtPixel, so
 * drawing and hit testing agree only while they are given the same fit.
 */
#include "ui/window_layout.h"

#include "game/crc32.h"
#include "game/file_names.h"
#include "game/game_template.h"
#include "game/level_picture.h"
#include "game/messages.h"

#include <algorithm>

namespace tolvane::layout {

std::string SlotCaptionOf(SlotControl control, int k)
{
    switch (control) {
    case SlotControl::CheckBox:
        return SlotCaption(k);
    case SlotControl::Edit:
        return {};
    case SlotControl::Button:
        return OpenCaption;
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::string ControlName(SlotControl control, int k)
{
    constexpr const char *kinds[] = {"CheckBox", "Edit", "Button"};
    // Indexed by the enumerator's value, so the order of kinds must stay that of SlotControl.
    return kinds[static_cast<int>(control)] + std::to_string(k);
}

std::string AccessibleName(SlotControl control, int k)
{
    switch (control) {
    case SlotControl::CheckBox:
        return "Level " + SlotCaption(k);
    case SlotControl::Edit:
        return "Path of level " + SlotCaption(k);
    case SlotControl::Button:
        return "Open a level file for level " + SlotCaption(k);
    }
    return {};
}

std::string AccessibleDescription(SlotControl control, int k)
{
    switch (control) {
    case SlotControl::CheckBox:
        return "Tick to place a level file of your own as level " + SlotCaption(k);
    case SlotControl::Edit:
        return "The level text file placed as level " + SlotCaption(k) + " when the box is ticked";
    case SlotControl::Button:
        return "Choose the level text file for level " + SlotCaption(k);
    }
    return {};
}

std::string TooManyFilesText(std::size_t files, int k)
{
    return std::to_string(files) + " level files do not fit from level " + SlotCaption(k) + " on.";
}

std::string TooManyFilesDetail(int k)
{
    // Slot k itself counts: from slot 8 of 10 there is room for 10 - 8 + 1 = 3 files, and from
    // slot 10 for 1, which takes the singular wording.
    const int room = LevelCount - k + 1;
    const std::string levels = room == 1 ? "Level " + SlotCaption(k) + " takes 1 file"
                                         : "Levels " + SlotCaption(k) + " to " + SlotCaption(LevelCount) + " take " +
                                               std::to_string(room) + " files";
    return levels + "; drop fewer, or drop them on an earlier level. Nothing was changed.";
}

Place TipPlace(int width, int height, Place frame, Place row, Place screen)
{
    // Apart from what it stands beside, as a tooltip stands apart from the pointer.
    constexpr int gap = 4;
    const int screenRight = screen.left + screen.width;
    const int screenBottom = screen.top + screen.height;
    // Shifts a span so that it ends by high, then so that it starts no earlier than low. The outer
    // max decides when size exceeds the room: the span then starts at low and runs past high,
    // where std::clamp would have its bounds reversed.
    const auto within = [](int start, int size, int low, int high) {
        return std::max(low, std::min(start, high - size));
    };

    const int level = within(row.top, height, screen.top, screenBottom);
    // A frame at left 389, 266 wide, puts the tip at 389 + 266 + 4 = 659. On a screen 1024 wide a
    // tip of 300 fits there; one of 400 would end at 1059, and on the left would start at -15, so
    // it goes below or above the row.
    if (const int left = frame.left + frame.width + gap; left + width <= screenRight)
        return {left, level, width, height};
    if (const int left = frame.left - gap - width; left >= screen.left)
        return {left, level, width, height};
    const int left = within(row.left, width, screen.left, screenRight);
    // Below is taken when it fits, and also when above would leave the screen's top. The last
    // return is thus reached only with room above, and needs no shifting.
    if (const int below = row.top + row.height + gap;
        below + height <= screenBottom || row.top - gap - height < screen.top)
        return {left, within(below, height, screen.top, screenBottom), width, height};
    return {left, row.top - gap - height, width, height};
}

std::optional<std::string> CommandLineAnswer(const std::vector<std::string> &arguments)
{
    static constexpr char Usage[] = "Usage: tolvane-editor [--help | --version]\n"
                                    "\n"
                                    "Opens the Tolvane Editor window, which builds a custom edition of the\n"
                                    "handheld game Tolvane: tick a level, name its level text file, and press\n"
                                    "Save as to write the game file with those levels placed. The window\n"
                                    "takes no other arguments; tolvane-build does the same job from the\n"
                                    "command line.\n"
                                    "\n"
                                    "  -h, --help     show this help and exit\n"
                                    "      --version  show the version and the built-in game's CRC-32 and exit\n";
    bool version = false;
    for (const std::string &argument : arguments) {
        // Ends the search but keeps what came before: "--version --" still prints the version, "--
        // --version" opens the window.
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            return Usage;
        // Only noted here, so that a later "--help" still wins over it.
        version |= argument == "--version";
    }
    if (version)
        return VersionLine("tolvane-editor", TOLVANE_VERSION, TemplateIsStandIn(), Crc32(GameTemplate()));
    return std::nullopt;
}

std::vector<FileType> FileTypes(std::string_view filter)
{
    std::vector<FileType> types;
    while (!filter.empty()) {
        const auto bar = filter.find('|');
        if (bar == std::string_view::npos)
            break;
        const std::string_view description = filter.substr(0, bar);
        filter.remove_prefix(bar + 1);
        const auto next = filter.find('|');
        // For the last pair next is npos, and substr then takes all that remains as the patterns.
        types.push_back({std::string(description), std::string(filter.substr(0, next))});
        filter.remove_prefix(next == std::string_view::npos ? filter.size() : next + 1);
    }
    return types;
}

int FileTypeOf(std::string_view filter, std::string_view name)
{
    const std::vector<FileType> types = FileTypes(filter);
    // 0 means none found yet, which works because types are counted from 1.
    int everyFile = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        std::string_view patterns = types[i].patterns;
        while (!patterns.empty()) {
            const auto semicolon = patterns.find(';');
            const std::string_view pattern = patterns.substr(0, semicolon);
            // Without the test for npos, npos + 1 would wrap to 0, nothing would be removed and
            // the loop would never end.
            patterns.remove_prefix(semicolon == std::string_view::npos ? patterns.size() : semicolon + 1);
            if (pattern == "*.*" || pattern == "*") {
                // Remembers the first such type and goes on, since a later type with the name's
                // own ending is the better match: "a.png" against LevelSaveFilter gives 4, "a.dat"
                // gives 5.
                everyFile = everyFile ? everyFile : index;
            } else if (pattern.starts_with('*') && HasEnding(name, pattern.substr(1))) {
                return index;
            }
        }
    }
    return everyFile ? everyFile : 1;
}

std::string EditLevelItem(int k)
{
    return "&Edit level " + SlotCaption(k) + "…";
}

std::string FileNameOf(const std::string &path)
{
#ifdef _WIN32
    const auto separator = path.find_last_of("/\\");
#else
    const auto separator = path.find_last_of('/');
#endif
    // A path without a separator is already a file name; one that ends in a separator gives an
    // empty string.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string LevelCaption(int k, const std::string &path, bool changed)
{
    std::string caption = changed ? "*" : "";
    caption += "Level " + SlotCaption(k);
    if (!path.empty())
        caption += " — " + FileNameOf(path);
    return caption + " — " + EditorTitle;
}

std::string CellText(int r, int c, std::uint8_t code)
{
    // to_string takes the code as a number, where appending the std::uint8_t itself would add a
    // character.
    return "Row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " + std::to_string(code);
}

std::string EntryText(const std::string &digits)
{
    return "Typing " + digits;
}

std::string BrushText(std::uint8_t code)
{
    return "Brush: " + std::to_string(code);
}

std::string SaveChangesQuestion(int k)
{
    return "Save changes to level " + SlotCaption(k) + "?";
}

std::string LevelFileName(int k)
{
    return "level" + SlotCaption(k) + ".txt";
}

const ToolButton &ToolButtonOf(LevelTool tool)
{
    // The result is dereferenced unchecked, so each LevelTool must have a row in ToolButtons. The
    // reference is to that constant table and stays valid.
    return *std::ranges::find(ToolButtons, tool, &ToolButton::tool);
}

std::string ToolCaption(const ToolButton &button)
{
    return std::string(button.name) + " (" + button.key + ")";
}

const CommandKey &CommandKeyOf(LevelCommand command)
{
    // Each command needs a row here too. For Redo, which has two, the first is found, so its menu
    // item shows Ctrl+Y.
    return *std::ranges::find(CommandKeys, command, &CommandKey::command);
}

std::string MenuItemText(LevelCommand command)
{
    const CommandKey &key = CommandKeyOf(command);
    return std::string(key.caption) + "\t" + key.shortcut;
}

namespace {

constexpr int PictureSize(int cells)
{
    // Neighbouring cells share a line; the 1 added is the line that closes the last cell.
    return cells * PictureCellPitch + 1;
}

// The largest multiple of divisor at most value, also below 0.
int FloorDivide(int value, int divisor)
{
    // Plain division rounds towards zero and would put a pixel just left of the grid into column
    // 0. With divisor 17, -1 and -17 give -1, and -18 gives -2. The divisor must be positive.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

TilesFit FitTiles(int width, int height, int rows, int columns, int marginLeft, int marginTop)
{
    const int roomX = width - marginLeft;
    const int roomY = height - marginTop;
    // The tighter direction sets the scale: a picture 281 wide in a room of 600 allows 2, and the
    // 38 pixels left over put it 19 in from the margin. In too small a room the scale stays 1 and
    // the picture starts at the margin, running over the right or bottom edge.
    const int scale = std::max(1, std::min(roomX / PictureSize(columns), roomY / PictureSize(rows)));
    return {scale, marginLeft + std::max(0, (roomX - PictureSize(columns) * scale) / 2),
            marginTop + std::max(0, (roomY - PictureSize(rows) * scale) / 2)};
}

Place TilesPlace(const TilesFit &fit, int rows, int columns)
{
    return {fit.left, fit.top, PictureSize(columns) * fit.scale, PictureSize(rows) * fit.scale};
}

Place CellPlace(const TilesFit &fit, int r, int c)
{
    const int pitch = PictureCellPitch * fit.scale;
    // One scaled line more than the pitch, so that adjoining cells overlap in the line they share.
    return {fit.left + c * pitch, fit.top + r * pitch, pitch + fit.scale, pitch + fit.scale};
}

Cell CellAtPixel(const TilesFit &fit, int x, int y)
{
    const int pitch = PictureCellPitch * fit.scale;
    // The row comes first, from y. A pixel on a shared line belongs to the cell below or to the
    // right, so the picture's closing line already gives a cell outside the grid; callers must
    // check the range before using the result as an index.
    return {FloorDivide(y - fit.top, pitch), FloorDivide(x - fit.left, pitch)};
}

} // namespace tolvane::layout
