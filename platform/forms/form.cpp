#include "platform/forms/form.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

QWidget *CreateControl(const ControlSpec &spec, QWidget *parent)
{
    QWidget *control = nullptr;
    switch (spec.kind) {
    case ControlKind::Label:
        control = new QLabel(spec.caption, parent);
        break;
    case ControlKind::CheckBox:
        control = new QCheckBox(spec.caption, parent);
        break;
    case ControlKind::Edit:
        control = new QLineEdit(spec.caption, parent);
        break;
    case ControlKind::Button: {
        auto *button = new QPushButton(spec.caption, parent);
        // Outside a dialog Qt's buttons ignore Enter unless they are auto-default.
        button->setAutoDefault(true);
        control = button;
        break;
    }
    }
    control->setObjectName(spec.name);
    control->setGeometry(spec.geometry);
    // Labels fit themselves to their caption from where they stand, as the
    // platform's do; the stored sizes are those of the layout's own font.
    if (spec.kind == ControlKind::Label)
        control->resize(control->sizeHint());
    control->setEnabled(spec.enabled);
    if (spec.tabOrder == ControlSpec::NotATabStop)
        control->setFocusPolicy(Qt::NoFocus);
    return control;
}

QFont LayoutFont(const FormLayout &layout)
{
    // families() rather than hasFamily(): it lists the installed fonts
    // without asking the system to resolve the name as an alias, which costs
    // more than the rest of the start-up.
    QFont font = QFontDatabase::families().contains(layout.fontFamily)
                     ? QFont(layout.fontFamily)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(layout.fontPointSize);
    return font;
}

} // namespace

Form::Form(const FormLayout &layout, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      handlers_(new QObject(this))
{
    setWindowTitle(layout.caption);
    setFont(LayoutFont(layout));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFixedSize(layout.clientSize);
    move(layout.position);

    std::vector<std::pair<int, QWidget *>> tabStops;
    for (const ControlSpec &spec : layout.controls) {
        QWidget *control = CreateControl(spec, this);
        if (spec.tabOrder != ControlSpec::NotATabStop)
            tabStops.emplace_back(spec.tabOrder, control);
    }
    std::sort(tabStops.begin(), tabStops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(tabStops[i - 1].second, tabStops[i].second);
}

void Form::OnClick(QPushButton *button, std::function<void()> handler)
{
    connect(button, &QPushButton::clicked, handlers_, std::move(handler), Qt::QueuedConnection);
}

void Form::OnClick(QCheckBox *checkBox, std::function<void()> handler)
{
    connect(checkBox, &QCheckBox::toggled, handlers_, std::move(handler), Qt::QueuedConnection);
}

} // namespace platform
