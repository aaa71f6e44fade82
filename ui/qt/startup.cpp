#include "ui/qt/startup.h"

#include "ui/window_layout.h"

#include <QIcon>
#include <QSettings>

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
    // The program keeps no settings, and Qt's file dialog may not keep any
    // for it either (~/.config/QtProject.conf: its last folder, its history,
    // its sidebar). Its settings are looked for in a folder that cannot
    // exist, below a device: there is nothing to read, and every write fails
    // unseen.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}
