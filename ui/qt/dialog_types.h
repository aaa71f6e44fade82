#pragma once

#include "platform/qt/file_dialog.h"

#include <vector>

// The file types of one of the layout's filters, as the file dialog takes
// them.
std::vector<platform::FileDialog::FileType> DialogTypes(const char *filter);
