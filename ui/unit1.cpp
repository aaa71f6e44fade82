/*
 * Builds the editor's form from constant tables and wires its controls to their handlers.
 * Form1Layout expands the one stored slot row into a row for each slot and hands the result to the
 * Form base; the constructor then looks the controls up by name, so the names in the tables and in
 * the constructor have to agree. Ticking a slot enables its path box and Open button, and Save as
 * passes the state of all rows to SaveGameFile.
 */
#include "ui/unit1.h"

#include "game/game_writer.h"
#include "game/messages.h"
#include "platform/forms/native_path.h"
#include "ui/startup.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using platform::ControlKind;
using platform::ControlSpec;

// The last row's check box has its top at 32 + 24 * 9 = 248 and ends at 265, clear of Save as at
// 280. A larger pitch has to move that button and the form's height too.
constexpr int SlotPitch = 24;
// In a slot control's caption: the slot's own caption, "01" to "10".
constexpr char SlotCaptionMark[] = "##";

struct StoredControl {
    ControlKind kind;
    const char *name;
    int left, top, width, height;
    const char *caption;
    bool enabled;
    int tabOrder;
};

constexpr StoredControl Labels[] = {
    {ControlKind::Label, "Label1", 8, 8, 26, 13, "Level", true, ControlSpec::NotATabStop},
    {ControlKind::Label, "Label2", 48, 8, 22, 13, "Path", true, ControlSpec::NotATabStop},
};

// The row of slot 1. Slot k's lies SlotPitch * (k - 1) lower; its names end
// in k, and its places in the tab order count on by k - 1.
constexpr StoredControl SlotRowControls[] = {
    {ControlKind::CheckBox, "CheckBox", 8, 32, 40, 17, SlotCaptionMark, true, 0},
    {ControlKind::Edit, "Edit", 48, 28, 160, 21, "", false, tolvane::LevelCount},
    {ControlKind::Button, "Button", 216, 32, 41, 17, "Open", false, 2 * tolvane::LevelCount},
};

constexpr StoredControl SaveAsButton = {ControlKind::Button,    "Button11", 88, 280, 89, 25, "Save as", true,
                                        3 * tolvane::LevelCount};

// k is 0 for a control that stands once, and the slot's number for one of a row. For k = 3 the
// stored "Edit" becomes Edit3, with its top at 28 + 24 * 2 = 76 and tab place 10 + 2 = 12.
ControlSpec Spec(const StoredControl &stored, int k = 0)
{
    const int row = k == 0 ? 0 : k - 1;
    QString caption = QString::fromLatin1(stored.caption);
    caption.replace(QLatin1String(SlotCaptionMark), QString::fromStdString(tolvane::SlotCaption(k)));
    return {stored.kind,
            QString::fromLatin1(stored.name) + (k == 0 ? QString() : QString::number(k)),
            QRect(stored.left, stored.top + SlotPitch * row, stored.width, stored.height),
            caption,
            stored.enabled,
            stored.tabOrder == ControlSpec::NotATabStop ? stored.tabOrder : stored.tabOrder + row};
}

platform::FormLayout Form1Layout()
{
    platform::FormLayout layout{QString::fromLatin1(EditorTitle), {389, 151}, {266, 313}, "MS Sans Serif", 8, {}};
    for (const StoredControl &label : Labels)
        layout.controls.push_back(Spec(label));
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (const StoredControl &control : SlotRowControls)
            layout.controls.push_back(Spec(control, k));
    layout.controls.push_back(Spec(SaveAsButton));
    return layout;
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
        // The drag events are accepted as well as the drop, since Qt delivers a drop only where
        // the drag before it was accepted.
        const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
        if (!edit || (!drag && event->type() != QEvent::Drop))
            return false;
        // One cast serves all three events: Qt derives the drag enter and drag move events from
        // QDropEvent.
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const QString path = DroppedFile(dropEvent->mimeData());
        if (path.isEmpty() || !edit->isEnabled())
            return false;
        dropEvent->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            edit->setText(path);
        // True ends the event here; each false above leaves it to the line edit's own handling.
        return true;
    }

private:
    // Empty unless the data holds exactly one URL and that is a local file, so two files dropped
    // together are not taken.
    static QString DroppedFile(const QMimeData *data)
    {
        if (!data || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
            return {};
        return data->urls().constFirst().toLocalFile();
    }
};

} // namespace

// image is held by reference and has to outlive the window.
TForm1::TForm1(tolvane::GameImage &image, QWidget *parent)
    : Form(Form1Layout(), parent), OpenDialog1(platform::FileDialog::Purpose::Open, "*.txt|*.txt|*.*|*.*"),
      SaveDialog1(platform::FileDialog::Purpose::Save, "*.fxe|*.fxe|*.*|*.*"), image_(image)
{
    setObjectName("Form1");
    SaveDialog1.setFileName("tolvane.fxe");
    // One filter serves every path box, since each event names the box it was sent to. The window
    // owns it as its parent.
    auto *pathDrop = new PathDrop(this);
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        const QString number = QString::number(k);
        SlotRow &row = Row(k);
        row = {Control<QCheckBox>("CheckBox" + number), Control<QLineEdit>("Edit" + number),
               Control<QPushButton>("Button" + number)};
        // k is captured by value, so each row's handler keeps its own number after the loop moves
        // on.
        OnClick(row.checkBox, [this, k] { CheckBoxClick(k); });
        OnClick(row.button, [this, k] { ButtonClick(k); });
        row.edit->installEventFilter(pathDrop);
        connect(row.edit, &QLineEdit::textChanged, row.edit, &QWidget::setToolTip);
    }
    OnClick(Control<QPushButton>("Button11"), [this] { Button11Click(); });
    Row(1).checkBox->setFocus();
}

tolvane::LevelSlots TForm1::Slots() const
{
    tolvane::LevelSlots slots;
    // Place 0 holds slot 1. The path of an unticked slot is passed on as well, beside its false
    // mark.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = {rows_[i].checkBox->isChecked(), platform::NativePath(rows_[i].edit->text())};
    return slots;
}

// Unticking only disables the path box; its text stays and is there again when the slot is ticked.
void TForm1::CheckBoxClick(int k)
{
    SlotRow &row = Row(k);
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
    // The slots are read after the dialog has closed with a file chosen; a cancelled dialog saves
    // nothing.
    if (SaveDialog1.Execute(this))
        tolvane::SaveGameFile(image_, platform::NativePath(SaveDialog1.fileName()), Slots());
}
