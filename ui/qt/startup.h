#pragma once

#include <QApplication>

// Readies the application object before any window exists: the title,
// which names the program in the task bar and captions error boxes, and the
// program's icon.
void PrepareApplication(QApplication &app);
