#include "platform/forms/application.h"

#include <QMessageBox>

namespace platform {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

void Application::setTitle(const QString &title)
{
    title_ = title;
    setApplicationDisplayName(title);
}

void Application::ShowException(const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, title_, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                    activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    if (explainer_)
        box.setInformativeText(explainer_(error));
    box.exec();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Qt's own frames cannot carry an exception, so it stops here, where the
    // event was delivered; the loop that delivered it goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
        return true;
    }
}

} // namespace platform
