/*
 * Parses a layout filter and converts each type's description and patterns to UTF-16 for the file
 * dialog, keeping their order; text that cannot be converted becomes empty.
 */
#include "ui/win32/dialog_types.h"

#include "platform/win32/unicode.h"
#include "ui/window_layout.h"

std::vector<platform::FileDialog::FileType> DialogTypes(const char *filter)
{
    const auto wide = [](const std::string &text) { return platform::ToUtf16(text).value_or(L""); };
    std::vector<platform::FileDialog::FileType> types;
    for (const tolvane::layout::FileType &type : tolvane::layout::FileTypes(filter))
        types.push_back({wide(type.description), wide(type.patterns)});
    return types;
}
