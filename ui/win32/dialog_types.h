#pragma once

#include "platform/win32/file_dialog.h"

#include <vector>

// The file types of one of the layout's filters (layout::FileTypes), as the
// file dialog takes them.
std::vector<platform::FileDialog::FileType> DialogTypes(const char *filter);
