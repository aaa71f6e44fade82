/*
 * Turns a layout filter into the file dialog's types, keeping their order, because the dialog's
 * type is chosen by its number.
 */
#include "ui/qt/dialog_types.h"

#include "ui/window_layout.h"

std::vector<platform::FileDialog::FileType> DialogTypes(const char *filter)
{
    std::vector<platform::FileDialog::FileType> types;
    for (const tolvane::layout::FileType &type : tolvane::layout::FileTypes(filter))
        types.emplace_back(QString::fromStdString(type.description), QString::fromStdString(type.patterns));
    return types;
}
