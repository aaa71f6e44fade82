#include "ui/qt/unit1.h"

#include "platform/qt/error_box.h"
#include "platform/qt/native_path.h"
#include "ui/qt/dialog_types.h"
#include "ui/qt/level_windows.h"
#include "ui/qt/slot_tooltip.h"
#include "ui/window_layout.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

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

// Takes files dropped from a file manager onto the window, each as its
// local path rather than the file:// address Qt would paste, for what the
// presenter makes of them where they land. Qt hands a drop to the control
// under the pointer where it takes drops: an enabled path box; else to the
// form, which finds the control there, a disabled one too.
class FileDrop : public QObject {
public:
    // placeAt tells where a point of a watched widget is.
    FileDrop(QObject *parent, std::function<tolvane::editing::DropPlace(QWidget *, QPoint)> placeAt,
             tolvane::editing::MainWindow &presenter)
        : QObject(parent), placeAt_(std::move(placeAt)), presenter_(presenter)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
        if (!drag && event->type() != QEvent::Drop)
            return false;
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const tolvane::editing::DropPlace place =
            placeAt_(static_cast<QWidget *>(watched), dropEvent->position().toPoint());
        std::vector<std::string> paths = DroppedFiles(dropEvent->mimeData());
        if (!presenter_.TakesDrop(place, paths.size()))
            return false;
        dropEvent->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            presenter_.Dropped(place, std::move(paths));
        return true;
    }

private:
    // None unless every one is a file of this machine's.
    static std::vector<std::string> DroppedFiles(const QMimeData *data)
    {
        std::vector<std::string> paths;
        if (!data)
            return paths;
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile())
                return {};
            paths.push_back(platform::NativePath(url.toLocalFile()));
        }
        return paths;
    }

    std::function<tolvane::editing::DropPlace(QWidget *, QPoint)> placeAt_;
    tolvane::editing::MainWindow &presenter_;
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
      SaveDialog1(platform::FileDialog::Purpose::Save, DialogTypes(layout::SaveFilter)),
      OpenDialog2(platform::FileDialog::Purpose::Open, DialogTypes(layout::GameOpenFilter)),
      OpenDialog3(platform::FileDialog::Purpose::Open, DialogTypes(layout::PatchOpenFilter)), presenter_(image, *this)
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

    auto *drop = new FileDrop(
        this, [this](QWidget *widget, QPoint at) { return DropPlaceAt(widget, at); }, presenter_);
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
        connect(row.checkBox, &QCheckBox::toggled, this, [this, k] { presenter_.CheckBoxClick(k); });
        connect(row.button, &QPushButton::clicked, this, [this, k] { presenter_.ButtonClick(k); });
    }
    Button11 =
        Placed(Button(QString::fromLatin1(layout::SaveAsCaption), this), layout::SaveAsName, layout::SaveAsPlace);
    Button11->setAccessibleDescription(QString::fromLatin1(layout::SaveAsDescription));
    Button11->installEventFilter(this);
    connect(Button11, &QPushButton::clicked, this, [this] { presenter_.Button11Click(); });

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
    LevelWindows1 = new LevelWindows(*this, presenter_);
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
    return presenter_.Slot(k);
}

tolvane::LevelSlots TForm1::Slots() const
{
    return presenter_.Slots();
}

bool TForm1::Ticked(int k) const
{
    return Row(k).checkBox->isChecked();
}

std::string TForm1::PathText(int k) const
{
    return platform::NativePath(Row(k).edit->text());
}

void TForm1::SetPathText(int k, const std::string &path)
{
    Row(k).edit->setText(platform::FromNative(path));
}

void TForm1::ClickCheckBox(int k)
{
    Row(k).checkBox->click();
}

void TForm1::EnableRow(int k, bool enabled)
{
    const SlotRow &row = Row(k);
    row.edit->setEnabled(enabled);
    // A disabled path box leaves a drop to the form, which Qt would
    // otherwise hand it, only to drop it as it drops all input to disabled
    // controls.
    row.edit->setAcceptDrops(enabled);
    row.button->setEnabled(enabled);
}

std::optional<std::string> TForm1::AskFile(tolvane::editing::MainDialog dialog)
{
    using tolvane::editing::MainDialog;
    platform::FileDialog &shown = dialog == MainDialog::LevelFile  ? OpenDialog1
                                  : dialog == MainDialog::Output   ? SaveDialog1
                                  : dialog == MainDialog::GameFile ? OpenDialog2
                                                                   : OpenDialog3;
    if (!shown.Execute(this))
        return std::nullopt;
    return platform::NativePath(shown.fileName());
}

void TForm1::ShowError(const std::string &text, const std::string &detail)
{
    platform::ShowErrorBox(this, QString::fromLatin1(layout::EditorTitle), platform::FromNative(text),
                           platform::FromNative(detail));
}

tolvane::editing::DropPlace TForm1::DropPlaceAt(QWidget *widget, QPoint at) const
{
    const QWidget *control = widget == this ? childAt(at) : widget;
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (SlotControl kind : layout::SlotControls)
            if (control && control == Row(k).control(kind))
                return {k, kind};
    return {};
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    ShowBaseMenu(event->globalPos());
}

void TForm1::ShowBaseMenu(QPoint at)
{
    QMenu menu(this);
    for (const layout::BaseMenuItem &item : layout::BaseMenu)
        menu.addAction(QString::fromUtf8(item.caption))->setData(static_cast<int>(item.command));
    if (const QAction *chosen = menu.exec(at))
        presenter_.Perform(static_cast<layout::BaseCommand>(chosen->data().toInt()));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button11) {
        // The system's key for a context menu beside the menu key, which
        // Qt leaves to the window on this system.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        ShowBaseMenu(Button11->mapToGlobal(Button11->rect().center()));
        return true;
    }
    if (event->type() != QEvent::ToolTip)
        return false;
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        const SlotRow &row = Row(k);
        if (watched != row.checkBox && watched != row.edit)
            continue;
        QRect place;
        for (SlotControl control : layout::SlotControls)
            place |= QRect(row.control(control)->mapToGlobal(QPoint(0, 0)), row.control(control)->size());
        ShowSlotToolTip(SlotToolTip(presenter_.Preview(k)), static_cast<QWidget *>(watched),
                        static_cast<QHelpEvent *>(event)->globalPos(), place);
        return true;
    }
    return false;
}
