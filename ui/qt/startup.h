#pragma once

#include <QApplication>

// Readies the application object before any window exists: the title,
// which names the program in the task bar and captions error boxes, the
// program's icon, and settings of Qt's own that are neither read nor kept.
void PrepareApplication(QApplication &app);
