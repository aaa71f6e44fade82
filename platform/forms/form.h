#pragma once

#include <QCheckBox>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform {

enum class ControlKind { Label, CheckBox, Edit, Button };

// One control of a stored layout, placed in client pixels. A label's size
// follows its caption.
struct ControlSpec {
    ControlKind kind;
    QString name;
    QRect geometry;
    QString caption;
    bool enabled = true;
    // Place in the tab order, counted from 0; NotATabStop for none.
    int tabOrder = NotATabStop;

    static constexpr int NotATabStop = -1;
};

// What a form is made from: the window's own properties and its controls.
struct FormLayout {
    QString caption;
    QPoint position;
    QSize clientSize;
    // Used where the system has it; the system's sans serif otherwise.
    QString fontFamily;
    int fontPointSize = 0;
    std::vector<ControlSpec> controls;
};

// A fixed-size window with a small caption and a close box only, made from a
// stored layout in the system's button face colour. Its controls carry the
// layout's names as object names, and its push buttons are clicked by Enter
// when they have the focus.
class Form : public QWidget {
public:
    explicit Form(const FormLayout &layout, QWidget *parent = nullptr);

    // The control of the layout with the given name; nullptr if there is
    // none of that name and type.
    template <class T>
    T *Control(const QString &name) const
    {
        return findChild<T *>(name, Qt::FindDirectChildrenOnly);
    }

protected:
    // Runs handler after every click of button, or every change of a check
    // box's tick. It runs from the event queue, once the click has been
    // handled, so that an exception from it reaches the application's error
    // box without passing through Qt's own frames.
    void OnClick(QPushButton *button, std::function<void()> handler);
    void OnClick(QCheckBox *checkBox, std::function<void()> handler);

private:
    QObject *handlers_;
};

} // namespace platform
