#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Shows a modal box owned by owner and captioned title that asks question,
// with a button for each of answers (at least one) in order, and returns
// the index of the one pressed. The last answer is the one that Esc and the
// close box give. All texts are UTF-8. Throws std::runtime_error when the
// system cannot show the box.
std::size_t AskQuestion(HWND owner, const std::string &title, const std::string &question,
                        const std::vector<std::string> &answers);

} // namespace platform
