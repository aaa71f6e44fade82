#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Shows a modal error box with one OK button and the error icon, owned by
// owner and captioned title: text, and detail below it after a blank line
// when not empty. All three are UTF-8. Returns once the user has dismissed
// it.
void ShowErrorBox(HWND owner, const std::string &title, const std::string &text, const std::string &detail);

} // namespace platform
