#pragma once

#include <windows.h>

#include <string>

// Tells a screen reader what to say of child of control (CHILDID_SELF for
// the control itself) where the control's own text says too little: name
// unless it is empty, and description, both UTF-8. Without the system's
// services for it, nothing is told.
void Annotate(HWND control, LONG child, const std::string &name, const std::string &description);
