/*
 * Gives the application object its title, icon and error explainer. The explainer is only
 * registered here; it runs later, when an error needs more detail.
 */
#include "ui/startup.h"

#include "game/messages.h"
#include "platform/forms/native_path.h"
#include "platform/io/in_out_error.h"

#include <QIcon>
#include <QPixmap>

#include "ui/icons/tolvane-editor-32.xpm"
#include "ui/icons/tolvane-editor-48.xpm"

namespace {

QString ExplainError(const std::exception &error)
{
    const auto *ioError = dynamic_cast<const platform::InOutError *>(&error);
    // Any other kind of exception yields a null string, which adds no detail.
    if (!ioError)
        return {};
    return platform::FromNative(tolvane::ErrorDetail(*ioError));
}

} // namespace

void PrepareApplication(platform::Application &app)
{
    app.setTitle(QString::fromLatin1(EditorTitle));
    // Groups the window with the menu entry that started it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-editor"));
    QIcon icon;
    // Both sizes go into one QIcon, so Qt can choose the better match for each use.
    icon.addPixmap(QPixmap(tolvane_editor_32_xpm));
    icon.addPixmap(QPixmap(tolvane_editor_48_xpm));
    app.setWindowIcon(icon);
    app.setExplainer(ExplainError);
}
