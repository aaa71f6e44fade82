#pragma once

#include "platform/io/in_out_error.h"

#include <string>

namespace tolvane {

// A slot's name as the window shows it: "01" to "10".
std::string SlotCaption(int k);

// What an error box says beyond the error's own text: which file failed (a
// level file and its slot, or the game file being written) and, for a level
// file that ended too soon, how many of its values it holds. The path is
// given as the error carries it, in the file system's encoding.
std::string ErrorDetail(const platform::InOutError &error);

} // namespace tolvane
