#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// Shows a modal error box with one OK button and the error icon, owned by
// owner's window and captioned title: text, and detail below it when not
// empty. Returns once the user has dismissed it.
void ShowErrorBox(QWidget *owner, const QString &title, const QString &text, const QString &detail);

} // namespace platform
