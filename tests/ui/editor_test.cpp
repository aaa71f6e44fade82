/*
 * Drives the editor's main window as a user would, with clicks, keys, drops and hovers, and checks
 * the window, its dialogs, the error box and the files a save leaves. EditorTest gives each test a
 * fresh folder, game image and shown window. A dialog has to come and go within the click that
 * opens it, so a test first hands WhenUp a callback that answers the dialog, then clicks, then
 * reads what the callback copied out. An expected failure nests a second wait, for the error box,
 * inside the first. Before the QApplication is made, main points the process at a home folder of
 * its own.
 */
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_picture.h"
#include "platform/qt/native_path.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/ui/qt_support.h"
#include "tests/ui/window_waits.h"
#include "ui/qt/slot_tooltip.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// QStrings in a failure's message as text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using tolvane::GameImage;
using tolvane::LevelCount;
using tolvane::test::DeadlineMs;
using tolvane::test::ExpectNoWaitLeft;
using tolvane::test::ReadFile;
using tolvane::test::SampleGrid;
using tolvane::test::ShownTypes;
using tolvane::test::WhenUp;

// What the dialog's Open or Save button does.
void Accept(QFileDialog *dialog)
{
    // QFileDialog declares accept() protected while QDialog has it public, so the call goes
    // through the base. It is virtual, so the file dialog's own accept still runs, with its
    // handling of the typed name.
    static_cast<QDialog *>(dialog)->accept();
}

// Confirms the file dialog with path typed in, as a user does.
void Confirm(QFileDialog *dialog, const QString &path)
{
    // The name has to be set before the accept, which takes whatever the dialog holds at that
    // moment.
    dialog->selectFile(path);
    Accept(dialog);
}

// What an error box showed, and where.
struct ErrorBox {
    QString title;
    QString text;
    // As the user reads it, without the invisible places to break a line.
    QString detail;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The type that QMessageBox::buttons().size() returns, so that the braced list in Shown needs
    // no narrowing.
    QList<QAbstractButton *>::size_type buttons = 0;
    QWidget *owner = nullptr;
    QWindow *transientParent = nullptr;
    // In screen coordinates and with the window manager's frame, so it can be compared with screen
    // below and with the main window's frameGeometry().
    QRect frame;
    QRect screen;
    // Whether every line of every label is inside the label.
    bool textFits = false;
};

// Copies what the tests need out of the box, because the callers click it away before they check
// anything. The box must already be on the screen: a hidden label is passed over, and
// windowHandle() is null until the native window exists.
ErrorBox Shown(QMessageBox *box)
{
    bool textFits = true;
    // A label that wraps reports the height it needs at a given width. One that needs more than it
    // was given would be cut off, and a single such label makes the result false.
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->isVisible() && label->hasHeightForWidth())
            textFits &= label->heightForWidth(label->width()) <= label->height();
    QString detail = box->informativeText();
    // The values fill ErrorBox by position, so their order must follow the order of its fields.
    return {box->windowTitle(),
            box->text(),
            detail.remove(QChar(0x200B)),
            box->icon(),
            box->buttons().size(),
            box->parentWidget(),
            box->windowHandle()->transientParent(),
            box->frameGeometry(),
            box->screen()->availableGeometry(),
            textFits};
}

// What a tooltip showed: its text and, where it drew one, the picture of a
// level in it, found by its top left cell.
struct ToolTip {
    // Without the invisible places to break a line.
    QString text;
    // Empty when no tip was up or when the scan in Hover found no level picture in it.
    std::optional<QImage> picture;
};

// Sends the event directly, so the control has answered by the time the call returns. topLeftCode
// is the tile code expected in the picture's first cell; with a wrong code the picture is normally
// not found. The tip is left up, so callers hide it before the next hover, which could otherwise
// read the old one.
ToolTip Hover(QWidget *control, std::uint8_t topLeftCode)
{
    // What Qt sends once the pointer has rested on control.
    const QPoint at(5, 5);
    QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &help);
    // The text is taken only while a tip is visible, so a control that shows none gives an empty
    // string.
    ToolTip tip{QToolTip::isVisible() ? QToolTip::text().remove(QChar(0x200B)) : QString(), std::nullopt};
    QWidget *label = nullptr;
    // QToolTip does not hand out its widget, so the tip is looked for among the top-level windows
    // by its window type.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            label = window;
    if (!label)
        return tip;
    // Without an alpha channel each pixel reads back as opaque, which is what qRgb yields, so
    // colours can be compared as plain numbers. The tests convert their expected pictures to the
    // same format before they compare.
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const auto colour = [](tolvane::Rgb rgb) { return qRgb(rgb.red, rgb.green, rgb.blue); };
    const QRgb line = colour(tolvane::GridLineColour);
    const QRgb cell = colour(tolvane::TileColour(topLeftCode));
    // Each cell takes one pitch, its leading grid line included, and the extra pixel is the line
    // that closes the last column or row.
    const QSize size(tolvane::LevelColumns * tolvane::PictureCellPitch + 1,
                     tolvane::LevelRows * tolvane::PictureCellPitch + 1);
    // Looks for the picture's corner: line colour at (x, y), to its right and below it, and the
    // first cell's colour diagonally inside. Positions where the whole picture would not fit are
    // not tried, which also keeps the neighbouring pixels in range. The first match from the top
    // left is cut out.
    for (int y = 0; y + size.height() <= shown.height(); ++y)
        for (int x = 0; x + size.width() <= shown.width(); ++x)
            if (shown.pixel(x, y) == line && shown.pixel(x + 1, y + 1) == cell && shown.pixel(x + 1, y) == line &&
                shown.pixel(x, y + 1) == line) {
                tip.picture = shown.copy(QRect(QPoint(x, y), size));
                return tip;
            }
    return tip;
}

class EditorTest : public testing::Test {
protected:
    // A constructor cannot use ASSERT, so a window that does not show is recorded as a failure and
    // the test body still runs.
    EditorTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, DeadlineMs)) << "the window was not shown";
    }

    // The destructor's body runs before the members go, so the check for leftover waits is made
    // while the window still exists.
    ~EditorTest() override { ExpectNoWaitLeft(); }

    // Slots are counted from 1 here, as on the screen, while form.Slots() is a list counted from
    // 0: slot 3 is Slots()[2].
    QCheckBox *CheckBox(int k) { return form.Row(k).checkBox; }
    QLineEdit *Edit(int k) { return form.Row(k).edit; }
    // The number after the last slot stands for the save button: with ten levels Button(10) opens
    // a file for slot 10 and Button(11) is Save as.
    QPushButton *Button(int k) { return k == LevelCount + 1 ? form.Button11 : form.Row(k).button; }

    // A click, and whatever it leaves in the event queue.
    static void Click(QWidget *control)
    {
        QTest::mouseClick(control, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void SaveAs(const QString &output)
    {
        // The wait is set up before the click, since the dialog is answered while the click is
        // still being handled. The callback takes output by value and so does not depend on this
        // call's argument.
        WhenUp<QFileDialog>([output](QFileDialog *dialog) { Confirm(dialog, output); });
        Click(Button(11));
    }

    // Writes a valid level file into the test's folder and returns its path. Seed 3 gives
    // level-3.txt: to_string turns the small integer into digits, not into a character. A second
    // call with the same seed rewrites the same file.
    QString Level(std::uint8_t seed)
    {
        const std::string path = dir / ("level-" + std::to_string(seed) + ".txt");
        tolvane::test::WriteFile(path, tolvane::test::LevelTextFor(SampleGrid(seed)));
        return QString::fromStdString(path);
    }

    QString Path(const std::string &name) { return QString::fromStdString(dir / name); }

    // Save as to output, which must fail, and the error box it showed.
    ErrorBox FailedSave(const QString &output)
    {
        // Filled from inside the callbacks through a reference, which holds because Click returns
        // only after both windows are gone. Should no box come up, the default value is returned
        // and the callers' checks of its text fail.
        ErrorBox box;
        WhenUp<QFileDialog>([&](QFileDialog *dialog) {
            // This wait starts inside the file dialog's callback and before Confirm, because the
            // error box follows from the dialog being accepted. Pressing Ok lets the save handler,
            // and with it the click, come to an end.
            WhenUp<QMessageBox>([&](QMessageBox *shown) {
                box = Shown(shown);
                shown->button(QMessageBox::Ok)->click();
            });
            Confirm(dialog, output);
        });
        Click(Button(11));
        return box;
    }

    // The order of these three matters. The form is built from image, which must exist first, and
    // members are destroyed in reverse, so the window goes before the image and the folder is
    // removed last.
    tolvane::test::TempDir dir;
    GameImage image;
    TForm1 form{image};
};

TEST_F(EditorTest, StartsAsLaidOut)
{
    EXPECT_EQ(form.windowTitle(), "Tolvane Editor");
    EXPECT_EQ(form.size(), QSize(266, 313));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(389, 151));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.windowType(), Qt::Window);
    EXPECT_EQ(form.focusWidget(), CheckBox(1));

    const auto *label1 = form.Label1;
    const auto *label2 = form.Label2;
    EXPECT_EQ(label1->text(), "Level");
    EXPECT_EQ(label1->pos(), QPoint(8, 8));
    EXPECT_EQ(label2->text(), "Path");
    EXPECT_EQ(label2->pos(), QPoint(48, 8));

    for (int k = 1; k <= LevelCount; ++k) {
        // Rows are 24 pixels apart: slot 1 has offset 0 and slot 10 has 216, which puts its check
        // box at y 248. The path box starts 4 pixels higher but is 21 high against 17, so both end
        // at the same line, 49 in the first row.
        const int offset = 24 * (k - 1);
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(CheckBox(k)->geometry(), QRect(8, 32 + offset, 40, 17));
        // Pads the number to two digits with zeros: 3 gives 03 and 10 stays 10.
        EXPECT_EQ(CheckBox(k)->text(), QString("%1").arg(k, 2, 10, QChar('0')));
        EXPECT_FALSE(CheckBox(k)->isChecked());
        EXPECT_TRUE(CheckBox(k)->isEnabled());
        EXPECT_EQ(Edit(k)->geometry(), QRect(48, 28 + offset, 160, 21));
        EXPECT_EQ(Edit(k)->text(), "");
        EXPECT_FALSE(Edit(k)->isEnabled());
        EXPECT_EQ(Button(k)->geometry(), QRect(216, 32 + offset, 41, 17));
        EXPECT_EQ(Button(k)->text(), "Open");
        EXPECT_FALSE(Button(k)->isEnabled());
    }
    EXPECT_EQ(Button(11)->geometry(), QRect(88, 280, 89, 25));
    EXPECT_EQ(Button(11)->text(), "Save as");
    EXPECT_TRUE(Button(11)->isEnabled());
}

TEST_F(EditorTest, ScreenReadersTellEveryControlApart)
{
    const QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    // A frame to assistive technology, not a filler.
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Tolvane Editor");

    // A control without an accessible interface yields an empty tuple, so the comparison fails
    // with a readable message instead of the test crashing on a null pointer.
    const auto spoken = [](QWidget *control) {
        const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        return iface ? std::tuple{iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description)}
                     : std::tuple{QAccessible::NoRole, QString(), QString()};
    };
    EXPECT_EQ(spoken(CheckBox(3)),
              std::tuple(QAccessible::CheckBox, "Level 03", "Tick to place a level file of your own as level 03"));
    EXPECT_EQ(spoken(Edit(3)), std::tuple(QAccessible::EditableText, "Path of level 03",
                                          "The level text file placed as level 03 when the box is ticked"));
    EXPECT_EQ(spoken(Button(3)), std::tuple(QAccessible::Button, "Open a level file for level 03",
                                            "Choose the level text file for level 03"));
    EXPECT_EQ(spoken(Button(11)),
              std::tuple(QAccessible::Button, "Save as", "Write the game file with the ticked levels placed"));
    EXPECT_EQ(std::get<1>(spoken(CheckBox(10))), "Level 10");

    // Every control the user can reach has a name and a description of its
    // own, and is among the window's children to a screen reader.
    QSet<QString> names;
    int reachable = 0;
    for (QWidget *control : form.findChildren<QWidget *>()) {
        // The focus policy does not depend on whether a control is enabled, so the path boxes and
        // buttons of unticked slots are counted too.
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        ++reachable;
        const auto [role, name, description] = spoken(control);
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(description.isEmpty());
        names.insert(name);
        // indexOfChild gives -1 for a control that is not among the window's accessible children.
        EXPECT_GE(window->indexOfChild(QAccessible::queryAccessibleInterface(control)), 0);
    }
    // Three controls for each of the ten slots and the save button make 31.
    EXPECT_EQ(reachable, 3 * LevelCount + 1);
    // names is a set, so two controls with the same name would leave it smaller than the count.
    EXPECT_EQ(names.size(), reachable);
}

TEST_F(EditorTest, TabOrderRunsDownEachColumn)
{
    for (int k = 1; k <= LevelCount; ++k) {
        // Ticking each slot enables its path box and button, so the order is checked with the
        // whole window in use.
        CheckBox(k)->setChecked(true);
        QCoreApplication::processEvents();
    }
    QStringList expected;
    // Check boxes 1 to 10 come first, then the ten path boxes, then the ten Open buttons, and Save
    // as last.
    for (const char *kind : {"CheckBox", "Edit", "Button"})
        for (int k = 1; k <= LevelCount; ++k)
            expected << kind + QString::number(k);
    expected << "Button11";
    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at the first check box. It also
    // passes through widgets that Tab does not stop at, which the focus policy filters out, and
    // the window itself, whose name is taken out afterwards.
    QWidget *widget = CheckBox(1);
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != CheckBox(1));
    order.removeAll("Form1");
    EXPECT_EQ(order, expected);
}

TEST_F(EditorTest, TickEnablesTheSlotAndUntickKeepsItsPath)
{
    Click(CheckBox(3));
    EXPECT_TRUE(Edit(3)->isEnabled());
    EXPECT_TRUE(Button(3)->isEnabled());
    EXPECT_FALSE(Edit(4)->isEnabled());
    QTest::keyClicks(Edit(3), "levels/three.txt");

    // Unticks by keyboard this time, so that both ways of changing the box are seen to reach its
    // handler.
    QTest::keyClick(CheckBox(3), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(CheckBox(3)->isChecked());
    EXPECT_FALSE(Edit(3)->isEnabled());
    EXPECT_FALSE(Button(3)->isEnabled());
    EXPECT_EQ(Edit(3)->text(), "levels/three.txt");
    // An unticked slot keeps its path in the box but is no longer selected, so a save has to go by
    // the selected flag and not by whether a path is there.
    EXPECT_FALSE(form.Slots()[2].selected);

    Click(CheckBox(3));
    EXPECT_TRUE(Edit(3)->isEnabled());
    EXPECT_EQ(Edit(3)->text(), "levels/three.txt");
    EXPECT_EQ(form.Slots()[2].path, "levels/three.txt");
}

TEST_F(EditorTest, OpenDialogIsSharedAndRemembersOnlyWhatIsConfirmed)
{
    Click(CheckBox(3));
    Click(CheckBox(5));
    // No such file is ever made. The Open dialog is expected to hand its path over all the same; a
    // missing file is reported at the save.
    const QString chosen = Path("missing-yet.txt");

    QStringList filters;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        filters = ShownTypes(dialog);
        EXPECT_EQ(dialog->selectedNameFilter(), "*.txt");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        Confirm(dialog, chosen);
    });
    Click(Button(3));
    EXPECT_EQ(filters, QStringList({"*.txt", "*.*"}));
    EXPECT_EQ(Edit(3)->text(), chosen);

    // A cancel changes neither the path box nor what the dialog remembers.
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("other.txt"));
        dialog->reject();
    });
    Click(Button(5));
    EXPECT_EQ(Edit(5)->text(), "");
    EXPECT_EQ(form.OpenDialog1.fileName(), chosen);

    // Opened for slot 5, the dialog starts with the file confirmed for slot 3, because both slots
    // use OpenDialog1. It is accepted without anything being typed, so slot 5 receives that path.
    QStringList shown;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        shown = dialog->selectedFiles();
        Accept(dialog);
    });
    Click(Button(5));
    EXPECT_EQ(shown, QStringList{chosen});
    EXPECT_EQ(Edit(5)->text(), chosen);
}

TEST_F(EditorTest, AllFilesTypeShowsNamesWithoutADot)
{
    tolvane::test::WriteFile(dir / "tolvane", "x");
    tolvane::test::WriteFile(dir / "notes.txt", "x");
    form.OpenDialog1.setFileName(Path("notes.txt"));
    Click(CheckBox(1));
    QStringList listed;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        // Taken literally, the pattern *.* would leave out a name without a dot such as tolvane.
        // The type the dialog really uses carries the pattern * in its brackets.
        dialog->selectNameFilter("*.* (*)");
        const auto *view = dialog->findChild<QAbstractItemView *>("listView");
        // The dialog lists the folder in the background.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) >= 2; }, DeadlineMs))
            << "the folder's two files were not listed";
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        Confirm(dialog, Path("tolvane"));
    });
    Click(Button(1));
    // The order in which the dialog lists files is not what is tested here.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"notes.txt", "tolvane"}));
    // The index counts from 1: *.txt is the first type and *.* the second.
    EXPECT_EQ(form.OpenDialog1.filterIndex(), 2);
}

TEST_F(EditorTest, SaveWritesWhatTheCoreWritesAndLevelsStay)
{
    const QString level = Level(3);
    Click(CheckBox(3));
    Edit(3)->setText(level);
    // A folder with a name outside ASCII, reached in the file system's encoding.
    std::filesystem::create_directory(dir.path() / "sauvé");
    const QString first = Path("sauvé/first.fxe");

    QStringList filters;
    QString offered;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        filters = ShownTypes(dialog);
        offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        Confirm(dialog, first);
    });
    Click(Button(11));
    EXPECT_EQ(filters, QStringList({"*.fxe", "*.*"}));
    EXPECT_EQ(offered, "tolvane.fxe");

    // The reference file comes from a fresh image and the same slots, saved without the window.
    // Equal bytes show that the window adds nothing of its own to a save.
    GameImage expected;
    tolvane::SaveGameFile(expected, dir / "core.fxe", form.Slots());
    EXPECT_EQ(ReadFile(platform::NativePath(first)), ReadFile(dir / "core.fxe"));

    // Unticked now, slot 3's level is still in the image; the dialog offers
    // the path of the first save.
    Click(CheckBox(3));
    QString offeredAgain;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        offeredAgain = dialog->selectedFiles().value(0);
        // The name has no extension, and the file is looked for below under just that name: the
        // dialog must not append .fxe to it.
        Confirm(dialog, Path("second"));
    });
    Click(Button(11));
    EXPECT_EQ(offeredAgain, first);
    // Slot 3 is unticked for this save, so its level can only come from the image, where the first
    // save placed it.
    EXPECT_EQ(ReadFile(dir / "second"), ReadFile(dir / "core.fxe"));
}

TEST_F(EditorTest, CancelledSaveWritesNothingAndReadsNoLevel)
{
    Click(CheckBox(2));
    Edit(2)->setText(Level(2));
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("out.fxe"));
        dialog->reject();
    });
    Click(Button(11));
    // Only the level file that the test itself wrote is there: no game file and no temporary one.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level-2.txt"});
    // Compared with a fresh image, entry 2 still holds the built-in level although the slot was
    // ticked and had a valid path.
    EXPECT_EQ(image.Level(2), GameImage().Level(2));
    EXPECT_EQ(form.SaveDialog1.fileName(), "tolvane.fxe");
}

TEST_F(EditorTest, AFailedSaveShowsTheErrorBoxAndLeavesTheWindow)
{
    // Gives the target known contents, so that a failed save that touched it would show.
    tolvane::test::WriteFile(dir / "out.fxe", "old");
    Click(CheckBox(2));
    Edit(2)->setText(Path("missing.txt"));
    // Slots 2 and 4 are both faulty now. The first failure must name level 02, the lower one, and
    // level 04 turns up only once slot 2 is unticked.
    Click(CheckBox(4));
    tolvane::test::WriteFile(dir / "short.txt", "{\r\n1, 2, 3\r\n}\r\n");
    Edit(4)->setText(Path("short.txt"));

    const ErrorBox missing = FailedSave(Path("out.fxe"));
    EXPECT_EQ(missing.title, "Tolvane Editor");
    EXPECT_EQ(missing.text, "File not found.");
    EXPECT_EQ(missing.detail, "Level file for level 02:\n" + Path("missing.txt"));
    EXPECT_EQ(missing.icon, QMessageBox::Critical);
    EXPECT_EQ(missing.buttons, 1);
    EXPECT_EQ(ReadFile(dir / "out.fxe"), tolvane::test::BytesOf("old"));
    EXPECT_TRUE(CheckBox(2)->isChecked());
    EXPECT_EQ(Edit(2)->text(), Path("missing.txt"));
    // The path was confirmed in the dialog, so it is remembered even though the save then failed.
    EXPECT_EQ(form.SaveDialog1.fileName(), Path("out.fxe"));

    Click(CheckBox(2));
    const ErrorBox tooShort = FailedSave(Path("out.fxe"));
    EXPECT_EQ(tooShort.text, "Read beyond end of file.");
    EXPECT_EQ(tooShort.detail,
              "Level file for level 04:\n" + Path("short.txt") + "\nThe file ends after 3 of the 280 values.");

    Click(CheckBox(4));
    // No slot is ticked any more, so the only thing left to fail is the game file's own path.
    const ErrorBox noFolder = FailedSave(Path("nowhere/out.fxe"));
    EXPECT_EQ(noFolder.text, "Invalid file name.");
    EXPECT_EQ(noFolder.detail,
              "Game file:\n" + Path("nowhere/out.fxe") + "\nThe folder " + Path("nowhere") + " does not exist.");

    // The window is usable after the box: a corrected save goes through.
    SaveAs(Path("out.fxe"));
    // With nothing ticked a save still writes a whole game file, in place of the three bytes that
    // were there.
    EXPECT_EQ(ReadFile(dir / "out.fxe").size(), tolvane::GameImageSize);
}

TEST_F(EditorTest, ASaveOverATickedLevelFileIsRefused)
{
    const QString level = Level(2);
    Click(CheckBox(2));
    Edit(2)->setText(level);
    const ErrorBox box = FailedSave(level);
    EXPECT_EQ(box.text, "The game file would replace the level file for level 02.");
    EXPECT_EQ(box.detail, "Game file:\n" + level);
    // The level file must hold exactly the text it was made with: the refusal has to come before
    // anything is written over it.
    EXPECT_EQ(ReadFile(platform::NativePath(level)),
              tolvane::test::BytesOf(tolvane::test::LevelTextFor(SampleGrid(2))));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level-2.txt"});
}

TEST_F(EditorTest, TheErrorBoxIsOwnedByTheWindowAndShownOverIt)
{
    // A ticked slot with an empty path: the box names the slot and says
    // that no file was named.
    Click(CheckBox(1));
    const ErrorBox box = FailedSave(Path("out.fxe"));
    EXPECT_EQ(box.text, "File not found.");
    EXPECT_EQ(box.detail, "Level file for level 01:\nNo file was named.");
    EXPECT_EQ(box.owner, &form);
    // The native window must have its parent set as well, since that is what a window manager goes
    // by to keep the box above the editor.
    EXPECT_EQ(box.transientParent, form.windowHandle());
    EXPECT_TRUE(form.frameGeometry().contains(box.frame.center()))
        << "box at " << box.frame.x() << "," << box.frame.y() << " " << box.frame.width() << "x" << box.frame.height();
    EXPECT_TRUE(box.textFits);
}

TEST_F(EditorTest, ALongPathWrapsBetweenFoldersAndTheBoxStaysOnTheScreen)
{
    // Folders named by digits, before which a plain separator is no place
    // to break a line.
    const auto deepPath = [this](int folders) {
        QString path = Path("");
        // Each folder name is its number in four digits, so 7 adds 0007/ and each step adds five
        // characters. The folders are not created, so a save with this path fails on the missing
        // folder.
        for (int i = 0; i < folders; ++i)
            path += QStringLiteral("%1/").arg(i, 4, 10, QChar('0'));
        return path + "level.txt";
    };
    Click(CheckBox(1));

    const QString deep = deepPath(40);
    Edit(1)->setText(deep);
    const ErrorBox wrapped = FailedSave(Path("out.fxe"));
    // Cuts the last ten characters, the separator and the file name, which leaves the folder that
    // the message has to name.
    const QString folder = deep.chopped(QStringLiteral("/level.txt").size());
    EXPECT_EQ(wrapped.detail, "Level file for level 01:\n" + deep + "\nThe folder " + folder + " does not exist.");
    EXPECT_TRUE(wrapped.screen.contains(wrapped.frame));
    EXPECT_TRUE(wrapped.textFits);

    // Within the system's longest path, so that the missing folder is named
    // in a second line as long.
    const QString deeper = deepPath(700);
    // 700 folders of five characters make 3500 before the file name is added, long enough that the
    // box cannot show the path whole.
    ASSERT_GE(deeper.size(), 3500);
    Edit(1)->setText(deeper);
    const ErrorBox shortened = FailedSave(Path("out.fxe"));
    EXPECT_TRUE(shortened.screen.contains(shortened.frame))
        << "box " << shortened.frame.x() << "," << shortened.frame.y() << " " << shortened.frame.width() << "x"
        << shortened.frame.height() << " on a screen of " << shortened.screen.width() << "x"
        << shortened.screen.height();
    EXPECT_TRUE(shortened.textFits);
    // The middle of the path is left out, and of the note that names its
    // folder; the path's beginning and its file stay.
    const QStringList lines = shortened.detail.split(u'\n');
    // The heading, the path and the note on its folder. The count is asserted because the checks
    // below index into the list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(deeper.left(200)));
    EXPECT_TRUE(lines[1].endsWith("/level.txt"));
    // U+2026, the single ellipsis character, marks where the middle was left out.
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    EXPECT_TRUE(lines[2].startsWith("The folder " + deeper.left(200)));
    EXPECT_TRUE(lines[2].endsWith(" does not exist."));
    EXPECT_TRUE(lines[2].contains(QChar(0x2026)));
}

TEST_F(EditorTest, HoveringATickedSlotShowsTheLevelASaveWouldPlace)
{
    const tolvane::LevelGrid grid = SampleGrid(3);
    const QString level = Level(3);
    Click(CheckBox(3));
    Edit(3)->setText(level);
    const QImage expected = ToQImage(tolvane::LevelPicture(grid)).convertToFormat(QImage::Format_RGB888);

    // The path box and the check box of a slot must show the same tip, so both are hovered.
    for (QWidget *control : {static_cast<QWidget *>(Edit(3)), static_cast<QWidget *>(CheckBox(3))}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const ToolTip tip = Hover(control, grid[0]);
        EXPECT_TRUE(tip.text.contains("<b>Level 03</b>"));
        EXPECT_TRUE(tip.text.contains(level));
        // Asserted rather than expected, as the next line reads the optional's value.
        ASSERT_TRUE(tip.picture);
        EXPECT_EQ(*tip.picture, expected);
        QToolTip::hideText();
    }

    // Read afresh at each hover, with the check's warnings below.
    std::string large = "{\r\n300";
    // Starts at 1 because the text already holds the first value, 300. Together they make the full
    // number of values, so the file is complete and only the range of its first value is remarked
    // on.
    for (std::size_t i = 1; i < tolvane::LevelGridSize; ++i)
        large += ", 0";
    tolvane::test::WriteFile(platform::NativePath(level), large + "\r\n}\r\n");
    // A value is cut to one byte, and 300 - 256 = 44, so the picture is found only if its first
    // cell is drawn with tile 44.
    const ToolTip warned = Hover(Edit(3), 44);
    EXPECT_TRUE(warned.picture);
    EXPECT_TRUE(warned.text.contains("Line 2, column 1: 300 is above 255 and is read as 44."));
    QToolTip::hideText();

    // A file that a save would fail on: the error box's texts, no picture.
    tolvane::test::WriteFile(platform::NativePath(level), "{\r\n1, 2, 3\r\n}\r\n");
    const ToolTip failed = Hover(Edit(3), 1);
    EXPECT_FALSE(failed.text.contains("<img"));
    EXPECT_TRUE(failed.text.contains("Read beyond end of file."));
    EXPECT_TRUE(failed.text.contains("The file ends after 3 of the 280 values."));
    QToolTip::hideText();
    // Nothing was written beside the level file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level-3.txt"});
}

TEST_F(EditorTest, HoveringAnUntickedSlotShowsTheLevelInItsEntry)
{
    const tolvane::LevelGrid builtIn = GameImage().Level(5);
    // Slot 5 was never ticked, so the tip shows what its entry in the image holds, here still the
    // built-in level.
    const ToolTip untouched = Hover(Edit(5), builtIn[0]);
    EXPECT_TRUE(untouched.text.contains("The built-in level"));
    ASSERT_TRUE(untouched.picture);
    EXPECT_EQ(*untouched.picture, ToQImage(tolvane::LevelPicture(builtIn)).convertToFormat(QImage::Format_RGB888));
    QToolTip::hideText();

    Click(CheckBox(5));
    Edit(5)->setText(Level(5));
    SaveAs(Path("out.fxe"));
    // Unticked again after the save, the slot falls back to its entry in the image, which now
    // holds the saved level. The path in its box plays no part.
    Click(CheckBox(5));
    const ToolTip placed = Hover(CheckBox(5), SampleGrid(5)[0]);
    EXPECT_TRUE(placed.text.contains("The level placed by an earlier save"));
    ASSERT_TRUE(placed.picture);
    EXPECT_EQ(*placed.picture, ToQImage(tolvane::LevelPicture(SampleGrid(5))).convertToFormat(QImage::Format_RGB888));
    QToolTip::hideText();
}

TEST_F(EditorTest, AFileDroppedOnAnyControlOfARowLandsInItsSlotAndTicksIt)
{
    const auto drop = [this](QWidget *control, const QList<QUrl> &urls) {
        return tolvane::test::DropOn(form, control, urls);
    };
    const QString file = Path("dropped level.txt");
    const QString other = Path("other level.txt");
    // Slot 4 is ticked beforehand, so the table covers an enabled row as well as the disabled rows
    // 6, 7 and 8.
    Click(CheckBox(4));
    // Disabled controls among them.
    const std::tuple<QWidget *, int, QString> drops[] = {
        {Edit(4), 4, file}, {CheckBox(4), 4, other}, {Edit(6), 6, file}, {CheckBox(7), 7, file}, {Button(8), 8, file},
    };
    for (const auto &[control, k, path] : drops) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(drop(control, {QUrl::fromLocalFile(path)}));
        EXPECT_TRUE(CheckBox(k)->isChecked());
        // Ticked as a click ticks it: its handler enabled the row.
        EXPECT_TRUE(Edit(k)->isEnabled());
        EXPECT_TRUE(Button(k)->isEnabled());
        EXPECT_EQ(Edit(k)->text(), path);
    }
    // Slots 3 and 5 lie beside slot 4, so a drop that landed one row off would show here.
    EXPECT_EQ(Edit(3)->text(), "");
    EXPECT_EQ(Edit(5)->text(), "");

    // Two files off a path box, or one that is not on this machine, is no
    // path for a slot; nor are two files anywhere off the rows.
    EXPECT_FALSE(drop(CheckBox(9), {QUrl::fromLocalFile(file), QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(drop(CheckBox(9), {QUrl(QStringLiteral("https://example.org/level.txt"))}));
    // A refused drop must leave no half-done change: neither the tick nor the path.
    EXPECT_FALSE(CheckBox(9)->isChecked());
    EXPECT_EQ(Edit(9)->text(), "");
    EXPECT_FALSE(drop(form.Label2, {QUrl::fromLocalFile(file), QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(drop(Button(11), {QUrl::fromLocalFile(file), QUrl::fromLocalFile(other)}));

    // Two for a path box that holds one replace it with the first of them
    // and fill the next slot with the second.
    EXPECT_TRUE(drop(Edit(4), {QUrl::fromLocalFile(Path("second.txt")), QUrl::fromLocalFile(Path("first.txt"))}));
    // The files were handed over as second.txt, then first.txt, yet slot 4 gets first.txt: they
    // are placed in order of their names, not in the order of the drop.
    EXPECT_EQ(Edit(4)->text(), Path("first.txt"));
    EXPECT_TRUE(CheckBox(5)->isChecked());
    EXPECT_EQ(Edit(5)->text(), Path("second.txt"));
}

TEST_F(EditorTest, EnterClicksTheFocusedButtonAndEscapeDoesNothing)
{
    // Waits until the window is active, so that keyboard focus, which the Return key on the button
    // below depends on, is really in it.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, DeadlineMs)) << "the window did not become active";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    Click(CheckBox(1));
    // Return must not toggle the check box or press some default button, so the tick stays as it
    // was.
    QTest::keyClick(CheckBox(1), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CheckBox(1)->isChecked());

    Button(1)->setFocus();
    bool opened = false;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::keyClick(Button(1), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
}

// Every file and folder under root, with the bytes of each file, to tell
// whether a run changed anything there.
std::map<std::string, std::string> Contents(const std::filesystem::path &root)
{
    std::map<std::string, std::string> contents;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        const tolvane::test::Bytes bytes =
            entry.is_regular_file() ? ReadFile(entry.path().string()) : tolvane::test::Bytes{};
        // Keys are paths relative to root. A folder has an empty value but still gets an entry, so
        // one that is created or removed changes the map too.
        contents[entry.path().lexically_relative(root).string()] = std::string(bytes.begin(), bytes.end());
    }
    return contents;
}

TEST_F(EditorTest, DialogsNeitherReadNorWriteQtSettings)
{
    // What Qt's own dialog keeps for the next run: the folder it was last in.
    std::filesystem::create_directory(dir.path() / "remembered");
    const std::string remembered = QUrl::fromLocalFile(Path("remembered")).toString().toStdString();
    // main has pointed HOME at a temporary folder before any test runs, so the settings file below
    // does not go into the home of whoever runs the tests.
    const std::filesystem::path home = QDir::homePath().toStdString();
    std::filesystem::create_directories(home / ".config");
    tolvane::test::WriteFile(home / ".config/QtProject.conf",
                             "[FileDialog]\nhistory=" + remembered + "\nlastVisited=" + remembered + "\n");
    // Taken after the planted settings file is written, so that any rewrite of that file shows as
    // a difference.
    const auto before = Contents(home);

    Click(CheckBox(1));
    QString openedIn;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        Confirm(dialog, Path("level.txt"));
    });
    Click(Button(1));
    // Unticked before the save because level.txt was only named and does not exist; a ticked slot
    // would make the save fail.
    Click(CheckBox(1));
    SaveAs(Path("out.fxe"));

    EXPECT_NE(openedIn, Path("remembered"));
    EXPECT_EQ(Edit(1)->text(), Path("level.txt"));
    EXPECT_EQ(ReadFile(dir / "out.fxe").size(), tolvane::GameImageSize);
    EXPECT_EQ(Contents(home), before);
}

// The names of the files in folder that are opened while it is watched,
// folders left out.
class OpenedFiles {
public:
    // Watching starts here, so files opened earlier are not reported. The descriptor does not
    // block, which lets Names stop when no event is waiting.
    explicit OpenedFiles(const std::string &folder)
        : fd_(::inotify_init1(IN_NONBLOCK)), watch_(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN))
    {
    }
    // Closing the inotify descriptor drops its watch as well.
    ~OpenedFiles() { ::close(fd_); }
    OpenedFiles(const OpenedFiles &) = delete;
    OpenedFiles &operator=(const OpenedFiles &) = delete;

    // Tests must check this first: with a failed watch Names would return an empty list, which
    // looks just like no file having been opened.
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }

    QStringList Names() const
    {
        // Reading takes the events out of the queue, so a second call would report only what was
        // opened since the first.
        QStringList names;
        // The events are read in place through a pointer to inotify_event, which needs the buffer
        // aligned for that type.
        alignas(inotify_event) char buffer[4096];
        // Ends when the queue is empty: a read without blocking then returns -1 and not a positive
        // size.
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event about the watched folder itself carries no name, and IN_ISDIR marks
                // folders, which a dialog has to open to list them.
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names << QString::fromLocal8Bit(event->name);
                // Events vary in length: a header, then len bytes of name with its padding. With a
                // 16 byte header and a len of 16, the next event starts 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        names.removeDuplicates();
        return names;
    }

private:
    // Declared before watch_, and so initialised before it, because adding the watch needs the
    // descriptor.
    int fd_;
    int watch_;
};

TEST_F(EditorTest, DialogsTellFilesApartByNameWithoutOpeningThem)
{
    // A FIFO that no one writes, which would hold whoever opens it to read,
    // and files whose names do not say what they hold.
    const std::string fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    tolvane::test::WriteFile(dir / "castle", tolvane::test::LevelTextFor(SampleGrid(1)));
    tolvane::test::WriteFile(dir / "notes.txt", "x");
    // A writer of ours comes as soon as anyone opens the FIFO, with nothing
    // to say, and tells.
    std::atomic<bool> fifoRead = false;
    // The jthread stops and joins in its destructor. It is declared after fifo and fifoRead, so it
    // has ended before the two variables it refers to go.
    const std::jthread writer([&fifo, &fifoRead](const std::stop_token &stop) {
        while (!stop.stop_requested()) {
            // Opening a FIFO for writing without blocking fails while no one has it open for
            // reading, so success proves that there is a reader. It also releases a reader that
            // was stuck in its open, so the test can fail instead of hanging.
            if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                fifoRead = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Begins only after the test has written its own files, whose opening would otherwise be
    // counted.
    const OpenedFiles opened(dir.path().string());
    ASSERT_TRUE(opened.Watching());

    form.OpenDialog1.setFileName(Path("pipe.txt"));
    Click(CheckBox(1));
    QStringList listed;
    QStringList types;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectNameFilter("*.* (*)");
        auto *view = dialog->findChild<QAbstractItemView *>("listView");
        const QAbstractItemModel *model = view->model();
        const auto shown = [&] {
            QStringList names;
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                names << model->index(row, 0, view->rootIndex()).data().toString();
            return names;
        };
        // Waits for the two regular files only; whether the dialog lists the FIFO is left open,
        // and its name is taken out of the list below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown().contains("castle") && shown().contains("notes.txt"); }, 5000));
        // The details view's type column, and the icon beside each name.
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex name = model->index(row, 0, view->rootIndex());
            listed << name.data().toString();
            // Column 2 of the file system model holds the file's type. Asking for it and for the
            // icon is what could tempt the dialog to look inside the files.
            types << model->index(row, 2, view->rootIndex()).data().toString();
            EXPECT_FALSE(name.data(Qt::DecorationRole).value<QIcon>().isNull());
        }
        Accept(dialog);
    });
    Click(Button(1));
    listed.removeAll("pipe.txt");
    listed.sort();
    EXPECT_EQ(listed, QStringList({"castle", "notes.txt"}));
    EXPECT_FALSE(types.contains(QString()));
    EXPECT_EQ(Edit(1)->text(), Path("pipe.txt"));
    EXPECT_FALSE(fifoRead);
    // Neither listing the files nor accepting the dialog may open one, not even to find out its
    // type.
    EXPECT_EQ(opened.Names(), QStringList());
}

TEST_F(EditorTest, AfterAFailedSaveToAMissingFolderSaveAsOffersExactlyThatPath)
{
    // One missing folder, and one inside another, so that the nearest folder that exists lies one
    // and two levels up.
    for (const char *name : {"nope-dir/x.fxe", "nope/deeper/x.fxe"}) {
        SCOPED_TRACE(name);
        const QString missing = Path(name);
        // Typed into the name box whole, as a user types it.
        ErrorBox failed;
        WhenUp<QFileDialog>([&](QFileDialog *dialog) {
            WhenUp<QMessageBox>([&](QMessageBox *shown) {
                failed = Shown(shown);
                shown->button(QMessageBox::Ok)->click();
            });
            // Set in the name box directly, since selectFile would have the dialog work out a
            // folder and a name from the path first.
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(missing);
            Accept(dialog);
        });
        Click(Button(11));
        EXPECT_TRUE(failed.detail.startsWith("Game file:\n" + missing + "\n")) << failed.detail.toStdString();

        // Offered in the name box as it was typed, in the nearest folder that
        // exists, and confirmed unchanged, saved to there again.
        QString offered;
        QString folder;
        ErrorBox again;
        WhenUp<QFileDialog>([&](QFileDialog *dialog) {
            offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
            folder = dialog->directory().absolutePath();
            WhenUp<QMessageBox>([&](QMessageBox *shown) {
                again = Shown(shown);
                shown->button(QMessageBox::Ok)->click();
            });
            // Accepted with nothing changed, so the second failure repeats the first only if the
            // offered path is exactly the one typed.
            Accept(dialog);
        });
        Click(Button(11));
        EXPECT_EQ(offered, missing);
        EXPECT_EQ(folder, QString::fromStdString(dir.path().string()));
        EXPECT_EQ(again.detail, failed.detail);
        EXPECT_EQ(form.SaveDialog1.fileName(), missing);
    }
}

// Where the tooltip window that shows now stands on the screen.
QRect ShownTipFrame()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            return window->frameGeometry();
    // A null rectangle tells the caller that no tooltip is up.
    return {};
}

TEST_F(EditorTest, TheLevelTooltipStandsBesideItsRowAndOffTheWindow)
{
    const QRect screen = form.screen()->availableGeometry();
    // The smallest rectangle around the slot's three controls, in screen coordinates so that it
    // can be held against the tip's frame. Uniting with the null rectangle at the start adds
    // nothing.
    const auto rowOf = [this](int k) {
        QRect row;
        for (QWidget *control :
             {static_cast<QWidget *>(CheckBox(k)), static_cast<QWidget *>(Edit(k)), static_cast<QWidget *>(Button(k))})
            row |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        return row;
    };
    // The window at the screen's right edge, at its left edge, and where
    // neither side has room for the tip.
    const int frameWidth = form.frameGeometry().width();
    const struct {
        const char *name;
        int left;
        bool besideTheWindow;
    } places[] = {
        {"right edge", screen.right() + 1 - frameWidth, true},
        {"left edge", screen.left(), true},
        {"middle", screen.center().x() - frameWidth / 2, false},
    };
    // QRect::right() is the last pixel inside, hence the + 1 in the table. On a screen 1000 wide
    // from 0, a frame of 270 goes to 999 + 1 - 270 = 730 and covers 730 to 999, flush with the
    // edge.
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        form.move(place.left, form.y());
        QCoreApplication::processEvents();
        // One slot near the top and one near the bottom, where a tall tip may have to move up to
        // stay on the screen.
        for (QWidget *control : {static_cast<QWidget *>(CheckBox(3)), static_cast<QWidget *>(Edit(9))}) {
            const int k = control == CheckBox(3) ? 3 : 9;
            // The code does not matter here: only the tip's place is looked at, not the picture.
            Hover(control, 0);
            const QRect tip = ShownTipFrame();
            QToolTip::hideText();
            ASSERT_FALSE(tip.isNull());
            EXPECT_TRUE(screen.contains(tip));
            EXPECT_FALSE(tip.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())));
            EXPECT_FALSE(tip.intersects(rowOf(k)));
            if (place.besideTheWindow) {
                EXPECT_FALSE(tip.intersects(form.frameGeometry()));
                // The tip starts level with its row unless it would run off the bottom, in which
                // case it ends at the screen's last line. With a screen of 600 and a tip of 300, a
                // row at 200 gives 200 and a row at 400 gives 300.
                EXPECT_EQ(tip.top(), std::min(rowOf(k).top(), screen.bottom() + 1 - tip.height()));
            }
        }
    }
}

// The program asked for its help or version, where no display is: Qt is
// never started, and the window never made.
TEST(EditorCommandLineTest, HelpAndVersionPrintAndExitWithoutADisplay)
{
    // qgetenv returns a null array for a variable that was not set, which is different from one
    // set to nothing, so the variable is removed again rather than left empty.
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    // Names a platform that needs a display just after the display is taken away, so a program
    // that started Qt would fail here.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const tolvane::test::ChildOutcome help = tolvane::test::RunChild(TOLVANE_EDITOR_PROGRAM, {"--help"});
    const tolvane::test::ChildOutcome version = tolvane::test::RunChild(TOLVANE_EDITOR_PROGRAM, {"--version"});
    // Put back before the checks, so that this process has its own environment again whatever they
    // find.
    restore("DISPLAY", display);
    restore("QT_QPA_PLATFORM", platform);

    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, tolvane::layout::CommandLineAnswer({"--help"}));
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, tolvane::layout::CommandLineAnswer({"--version"}));
    EXPECT_EQ(version.err, "");
}

TEST_F(EditorTest, ClosingTheWindowEndsTheProgramWithZero)
{
    // A timer of zero fires only once the event loop runs, so the close happens inside exec().
    // Closing the window beforehand would leave exec() with nothing to end it.
    QTimer closing;
    closing.setSingleShot(true);
    QObject::connect(&closing, &QTimer::timeout, &form, &QWidget::close);
    closing.start(0);
    // Should the close not end the loop, the test ends it, with another code.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(DeadlineMs);
    EXPECT_EQ(QApplication::exec(), 0) << "closing the window did not end the event loop";
}

} // namespace

int main(int argc, char **argv)
{
    // Takes GoogleTest's own options out of argc and argv, so that QApplication does not see them.
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, at build time, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The tests drive Qt's own file dialog, not one a desktop theme brings.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // A home of the tests' own, which they look into for what Qt keeps there.
    const tolvane::test::TempDir home;
    // Set before QApplication is made, so that Qt finds the new home from the start. The folder is
    // declared before app and is therefore removed only after the application has gone.
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    // These variables take precedence over the default places under HOME, so left set they would
    // lead Qt out of the tests' home.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    QApplication app(argc, argv);
    PrepareApplication(app);
    return RUN_ALL_TESTS();
}
