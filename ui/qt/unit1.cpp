#include "ui/qt/unit1.h"

#include "game/game_writer.h"
#include "game/messages.h"
#include "platform/qt/error_box.h"
#include "platform/qt/native_path.h"
#include "ui/qt/dialog_types.h"
#include "ui/qt/level_windows.h"
#include "ui/qt/slot_tooltip.h"
#include "ui/slot_preview.h"
#include "ui/window_layout.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

namespace {

namespace layout = tolvane::layout;
using layout::SlotControl;

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

QRect Rect(layout::Place place)
{
    return {place.left, place.top, place.width, place.height};
}

QFont LayoutFont()
{
    // families() rather than hasFamily(): it lists the installed fonts
    // without asking the system to resolve the name as an alias, which costs
    // more than the rest of the start-up.
    const QString family = QString::fromLatin1(layout::FontName);
    QFont font = QFontDatabase::families().contains(family) ? QFont(family)
                                                            : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(layout::FontPointSize);
    return font;
}

// Places a control and names it, as the layout does.
template <class Control>
Control *Placed(Control *control, const std::string &name, layout::Place place)
{
    control->setObjectName(Text(name));
    control->setGeometry(Rect(place));
    return control;
}

QPushButton *Button(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Outside a dialog Qt's buttons ignore Enter unless they are auto-default.
    button->setAutoDefault(true);
    return button;
}

// Lets a file dropped from a file manager onto an enabled path box put its
// local path there, rather than the file:// address Qt would paste.
class PathDrop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
        if (!edit || (!drag && event->type() != QEvent::Drop))
            return false;
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const QString path = DroppedFile(dropEvent->mimeData());
        if (path.isEmpty() || !edit->isEnabled())
            return false;
        dropEvent->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            edit->setText(path);
        return true;
    }

private:
    static QString DroppedFile(const QMimeData *data)
    {
        if (!data || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
            return {};
        return data->urls().constFirst().toLocalFile();
    }
};

// Qt takes a widget of a class it has no interface for as a client area,
// which screen readers announce as a filler; the editor's window is a frame.
QAccessibleInterface *FormAccessible(const QString &, QObject *object)
{
    if (auto *form = dynamic_cast<TForm1 *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(tolvane::GameImage &image, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      OpenDialog1(platform::FileDialog::Purpose::Open, DialogTypes(layout::OpenFilter)),
      SaveDialog1(platform::FileDialog::Purpose::Save, DialogTypes(layout::SaveFilter)), image_(image)
{
    // Once for the program, before any screen reader can ask.
    [[maybe_unused]] static const bool framed = (QAccessible::installFactory(FormAccessible), true);
    setObjectName("Form1");
    setWindowTitle(QString::fromLatin1(layout::EditorTitle));
    setFont(LayoutFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFixedSize(layout::FormPlace.width, layout::FormPlace.height);
    move(layout::FormPlace.left, layout::FormPlace.top);

    QLabel *labels[std::size(layout::Labels)];
    for (std::size_t i = 0; i < std::size(layout::Labels); ++i) {
        const layout::Label &label = layout::Labels[i];
        labels[i] = Placed(new QLabel(QString::fromLatin1(label.caption), this), label.name, label.place);
        // Labels fit themselves to their caption from where they stand, as
        // the platform's do; the stored sizes are those of the layout's font.
        labels[i]->resize(labels[i]->sizeHint());
    }
    Label1 = labels[0];
    Label2 = labels[1];

    auto *pathDrop = new PathDrop(this);
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        const auto caption = [k](SlotControl control) { return Text(layout::SlotCaptionOf(control, k)); };
        SlotRow &row = rows_[tolvane::SlotIndex(k)];
        row.checkBox = new QCheckBox(caption(SlotControl::CheckBox), this);
        row.edit = new QLineEdit(this);
        row.button = Button(caption(SlotControl::Button), this);
        for (SlotControl control : layout::SlotControls) {
            QWidget *widget = row.control(control);
            Placed(widget, layout::ControlName(control, k), layout::SlotPlace(control, k));
            widget->setAccessibleName(Text(layout::AccessibleName(control, k)));
            widget->setAccessibleDescription(Text(layout::AccessibleDescription(control, k)));
        }
        row.edit->setEnabled(false);
        row.button->setEnabled(false);
        row.edit->installEventFilter(pathDrop);
        row.edit->installEventFilter(this);
        row.checkBox->installEventFilter(this);
        connect(row.checkBox, &QCheckBox::toggled, this, [this, k] { Handle([this, k] { CheckBoxClick(k); }); });
        connect(row.button, &QPushButton::clicked, this, [this, k] { Handle([this, k] { ButtonClick(k); }); });
    }
    Button11 =
        Placed(Button(QString::fromLatin1(layout::SaveAsCaption), this), layout::SaveAsName, layout::SaveAsPlace);
    Button11->setAccessibleDescription(QString::fromLatin1(layout::SaveAsDescription));
    connect(Button11, &QPushButton::clicked, this, [this] { Handle([this] { Button11Click(); }); });

    // Down the check boxes, the path boxes, the Open buttons, then Save as.
    QWidget *previous = nullptr;
    const auto chain = [&previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (SlotControl control : layout::SlotControls)
        for (const SlotRow &row : rows_)
            chain(row.control(control));
    chain(Button11);

    SaveDialog1.setFileName(QString::fromLatin1(layout::SaveFileName));
    Row(1).checkBox->setFocus();
    LevelWindows1 = new LevelWindows(*this, image_, [this](const std::function<void()> &handler) { Handle(handler); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (LevelWindows1->CloseAll())
        event->accept();
    else
        event->ignore();
}

QWidget *TForm1::SlotRow::control(SlotControl kind) const
{
    switch (kind) {
    case SlotControl::CheckBox:
        return checkBox;
    case SlotControl::Edit:
        return edit;
    case SlotControl::Button:
        return button;
    }
    return nullptr;
}

tolvane::LevelSlot TForm1::Slot(int k) const
{
    return {Row(k).checkBox->isChecked(), platform::NativePath(Row(k).edit->text())};
}

tolvane::LevelSlots TForm1::Slots() const
{
    tolvane::LevelSlots slots;
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        slots[tolvane::SlotIndex(k)] = Slot(k);
    return slots;
}

void TForm1::CheckBoxClick(int k)
{
    const SlotRow &row = Row(k);
    const bool ticked = row.checkBox->isChecked();
    row.edit->setEnabled(ticked);
    row.button->setEnabled(ticked);
}

void TForm1::ButtonClick(int k)
{
    if (OpenDialog1.Execute(this))
        Row(k).edit->setText(OpenDialog1.fileName());
}

void TForm1::Button11Click()
{
    if (SaveDialog1.Execute(this))
        tolvane::SaveGameFile(image_, platform::NativePath(SaveDialog1.fileName()), Slots());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        const SlotRow &row = Row(k);
        if (watched != row.checkBox && watched != row.edit)
            continue;
        QString text;
        try {
            text = SlotToolTip(tolvane::PreviewSlot(image_, k, Slot(k)));
        } catch (const std::exception &error) {
            // As in Handle, nothing may pass through Qt's frames; a tooltip
            // is no place for an error box.
            text = QString::fromLocal8Bit(error.what());
        }
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, static_cast<QWidget *>(watched));
        return true;
    }
    return false;
}

void TForm1::Handle(const std::function<void()> &handler)
{
    const QString title = QString::fromLatin1(layout::EditorTitle);
    try {
        handler();
    } catch (const platform::InOutError &error) {
        const tolvane::FailureReport report = tolvane::DescribeFailure(error);
        platform::ShowErrorBox(this, title, platform::FromNative(report.text),
                               platform::FromNative(tolvane::ErrorBoxDetail(report)));
    } catch (const std::exception &error) {
        platform::ShowErrorBox(this, title, QString::fromLocal8Bit(error.what()), {});
    }
}
