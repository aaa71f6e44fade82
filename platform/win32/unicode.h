#pragma once

// The one conversion between the UTF-8 that the program's strings hold on
// Windows and the UTF-16 that the system's wide-character calls take.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// text as UTF-16; nothing when it is not well-formed UTF-8.
std::optional<std::wstring> ToUtf16(std::string_view text);

// text as UTF-8. A lone surrogate, which a file name may hold but UTF-8
// cannot, becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

} // namespace platform
