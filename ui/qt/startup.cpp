#include "ui/qt/startup.h"

#include "ui/window_layout.h"

#include <QIcon>

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationDisplayName(QString::fromLatin1(tolvane::layout::EditorTitle));
    // Groups the window with the menu entry that started it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-editor"));
    // Every size, so that a title bar or task bar of any resolution gets a
    // sharp picture; the 32-pixel one is the window's own.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tolvane-editor-%1.png").arg(size));
    app.setWindowIcon(icon);
}
