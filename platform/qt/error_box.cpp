#include "platform/qt/error_box.h"

#include <QMessageBox>

namespace platform {

void ShowErrorBox(QWidget *owner, const QString &title, const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner ? owner->window() : nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(detail);
    box.exec();
}

} // namespace platform
