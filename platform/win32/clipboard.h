#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The clipboard's text (CF_UNICODETEXT) as UTF-8; empty when it holds none
// or another program keeps it open.
std::string ClipboardText(HWND owner);

// Puts text, UTF-8, on the clipboard in place of what it held, owned by
// owner. Returns whether it is there: not while another program keeps the
// clipboard open.
bool SetClipboardText(HWND owner, const std::string &text);

} // namespace platform
