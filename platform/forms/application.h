#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

// The application object: it carries the program's title, which captions
// error boxes and names the program in the task bar, and it shows any
// exception that leaves an event handler in an error box, after which the
// event loop goes on.
class Application : public QApplication {
public:
    // Says more about an error than its message: the error box's secondary
    // text, or empty for none.
    using Explainer = std::function<QString(const std::exception &)>;

    Application(int &argc, char **argv);

    void setTitle(const QString &title);
    void setExplainer(Explainer explainer) { explainer_ = std::move(explainer); }

    // Shows error in a modal box with one OK button and the error icon,
    // captioned with the title, over the active window.
    void ShowException(const std::exception &error);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString title_;
    Explainer explainer_;
};

} // namespace platform
