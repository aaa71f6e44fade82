#include "ui/window_layout.h"

#include "game/crc32.h"
#include "game/game_template.h"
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
    return {};
}

std::string ControlName(SlotControl control, int k)
{
    constexpr const char *kinds[] = {"CheckBox", "Edit", "Button"};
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

Place TipPlace(int width, int height, Place frame, Place row, Place screen)
{
    // Apart from what it stands beside, as a tooltip stands apart from the pointer.
    constexpr int gap = 4;
    const int screenRight = screen.left + screen.width;
    const int screenBottom = screen.top + screen.height;
    const auto within = [](int start, int size, int low, int high) {
        return std::max(low, std::min(start, high - size));
    };

    const int level = within(row.top, height, screen.top, screenBottom);
    if (const int left = frame.left + frame.width + gap; left + width <= screenRight)
        return {left, level, width, height};
    if (const int left = frame.left - gap - width; left >= screen.left)
        return {left, level, width, height};
    const int left = within(row.left, width, screen.left, screenRight);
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
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            return Usage;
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
        types.push_back({std::string(description), std::string(filter.substr(0, next))});
        filter.remove_prefix(next == std::string_view::npos ? filter.size() : next + 1);
    }
    return types;
}

} // namespace tolvane::layout
