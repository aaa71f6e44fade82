#pragma once

#include "platform/forms/application.h"

// The program's title: the caption of its window and of its error boxes.
inline constexpr char EditorTitle[] = "Tolvane Editor";

// Readies the application object before any window exists: the title, the
// program's icon, and what error boxes say about a failed file operation
// beyond its text.
void PrepareApplication(platform::Application &app);
