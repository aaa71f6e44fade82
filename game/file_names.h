#pragma once

#include <string_view>

namespace tolvane {

// Whether path ends in ending, such as ".csv", in any case of ASCII letters.
bool HasEnding(std::string_view path, std::string_view ending);

} // namespace tolvane
