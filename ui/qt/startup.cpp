#include "ui/qt/startup.h"

#include "ui/window_layout.h"

#include <QIcon>

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationDisplayName(QString::fromLatin1(tolvane::layout::EditorTitle));
    // Groups the window with the menu entry that started it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-editor"));
    QIcon icon;
    for (const char *size : {"32", "48"})
        icon.addFile(QStringLiteral(":/icons/tolvane-editor-%1.png").arg(QLatin1String(size)));
    app.setWindowIcon(icon);
}
