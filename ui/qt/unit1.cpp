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
#include <QUrl>

#include <utility>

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

// Takes one file dropped from a file manager onto a slot's row, for the
// slot and as its local path, rather than the file:// address Qt would
// paste. Qt hands a drop to the control under the pointer where it takes
// drops: an enabled path box; else to the form, which finds the row there,
// of a disabled control too.
class PathDrop : public QObject {
public:
    // slotAt tells the slot whose row holds a point of a watched widget, 0
    // for none; dropped is handed the slot and the path.
    PathDrop(QObject *parent, std::function<int(QWidget *, QPoint)> slotAt,
             std::function<void(int, const QString &)> dropped)
        : QObject(parent), slotAt_(std::move(slotAt)), dropped_(std::move(dropped))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
        if (!drag && event->type() != QEvent::Drop)
            return false;
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const int k = slotAt_(static_cast<QWidget *>(watched), dropEvent->position().toPoint());
        const QString path = DroppedFile(dropEvent->mimeData());
        if (k == 0 || path.isEmpty())
            return false;
        dropEvent->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            dropped_(k, path);
        return true;
    }

private:
    static QString DroppedFile(const QMimeData *data)
    {
        if (!data || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
            return {};
        return data->urls().constFirst().toLocalFile();
    }

    std::function<int(QWidget *, QPoint)> slotAt_;
    std::function<void(int, const QString &)> dropped_;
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

    const auto slotAt = [this](QWidget *widget, QPoint at) {
        QWidget *control = widget == this ? childAt(at) : widget;
        for (int k = 1; k <= tolvane::LevelCount; ++k)
            for (SlotControl kind : layout::SlotControls)
                if (control && control == Row(k).control(kind))
                    return k;
        return 0;
    };
    auto *drop =
        new PathDrop(this, slotAt, [this](int k, const QString &path) { Handle([&] { FileDropped(k, path); }); });
    setAcceptDrops(true);
    installEventFilter(drop);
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
        row.edit->setAcceptDrops(false);
        row.edit->installEventFilter(drop);
        row.button->setEnabled(false);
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
    // A disabled path box leaves a drop to the form, which Qt would
    // otherwise hand it, only to drop it as it drops all input to disabled
    // controls.
    row.edit->setAcceptDrops(ticked);
    row.button->setEnabled(ticked);
}

void TForm1::ButtonClick(int k)
{
    if (OpenDialog1.Execute(this))
        Row(k).edit->setText(OpenDialog1.fileName());
}

void TForm1::FileDropped(int k, const QString &path)
{
    const SlotRow &row = Row(k);
    // Ticked as a click ticks it, which enables the row through its handler.
    if (!row.checkBox->isChecked())
        row.checkBox->click();
    row.edit->setText(path);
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
        QRect place;
        for (SlotControl control : layout::SlotControls)
            place |= QRect(row.control(control)->mapToGlobal(QPoint(0, 0)), row.control(control)->size());
        ShowSlotToolTip(text, static_cast<QWidget *>(watched), static_cast<QHelpEvent *>(event)->globalPos(), place);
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
