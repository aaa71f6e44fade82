#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_picture.h"
#include "platform/qt/native_path.h"
#include "tests/support/test_support.h"
#include "ui/qt/slot_tooltip.h"
#include "ui/qt/startup.h"
#include "ui/qt/unit1.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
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

#include <functional>
#include <optional>
#include <tuple>

namespace {

using tolvane::GameImage;
using tolvane::LevelCount;
using tolvane::test::ReadFile;
using tolvane::test::SampleGrid;

// How long a test waits for a window to come up, well within ctest's limit
// of a minute for the whole test.
constexpr int DeadlineMs = 20'000;

// The waits for a modal window that are still waiting; the test fails if
// one is left at its end.
std::vector<QPointer<QTimer>> &Waiting()
{
    static std::vector<QPointer<QTimer>> waiting;
    return waiting;
}

// Runs action on the next modal window of type T once it is up; the action
// must close it. When none is up within the deadline, the test fails saying
// so, and a modal window of another kind up then is closed, so that the
// click that opened it returns.
template <class T>
void OnNextModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QString::fromLatin1(T::staticMetaObject.className()));
    Waiting().emplace_back(timer);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited] {
        QWidget *up = QApplication::activeModalWidget();
        auto *modal = qobject_cast<T *>(up);
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (!waited.hasExpired(DeadlineMs))
            return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "no " << timer->objectName().toStdString() << " came up within " << DeadlineMs / 1000 << " s"
                      << (up ? ", but a " + std::string(up->metaObject()->className()) + " titled \"" +
                                   up->windowTitle().toStdString() + "\" did, and was closed"
                             : std::string());
        if (up)
            up->close();
    });
    timer->start(5);
}

// Fails the test for each modal window it waited for that never came up.
void ExpectNoWaitLeft()
{
    for (const QPointer<QTimer> &timer : Waiting())
        if (timer && timer->isActive()) {
            ADD_FAILURE() << "no " << timer->objectName().toStdString() << " came up";
            delete timer;
        }
    Waiting().clear();
}

// What the dialog's Open or Save button does.
void Accept(QFileDialog *dialog)
{
    static_cast<QDialog *>(dialog)->accept();
}

// Confirms the file dialog with path typed in, as a user does.
void Confirm(QFileDialog *dialog, const QString &path)
{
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
    QList<QAbstractButton *>::size_type buttons = 0;
    QWidget *owner = nullptr;
    QWindow *transientParent = nullptr;
    QRect frame;
    QRect screen;
    // Whether every line of every label is inside the label.
    bool textFits = false;
};

ErrorBox Shown(QMessageBox *box)
{
    bool textFits = true;
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->isVisible() && label->hasHeightForWidth())
            textFits &= label->heightForWidth(label->width()) <= label->height();
    QString detail = box->informativeText();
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
    std::optional<QImage> picture;
};

ToolTip Hover(QWidget *control, std::uint8_t topLeftCode)
{
    // What Qt sends once the pointer has rested on control.
    const QPoint at(5, 5);
    QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &help);
    ToolTip tip{QToolTip::isVisible() ? QToolTip::text().remove(QChar(0x200B)) : QString(), std::nullopt};
    QWidget *label = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            label = window;
    if (!label)
        return tip;
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const auto colour = [](tolvane::Rgb rgb) { return qRgb(rgb.red, rgb.green, rgb.blue); };
    const QRgb line = colour(tolvane::GridLineColour);
    const QRgb cell = colour(tolvane::TileColour(topLeftCode));
    const QSize size(tolvane::LevelColumns * tolvane::PictureCellPitch + 1,
                     tolvane::LevelRows * tolvane::PictureCellPitch + 1);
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
    EditorTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, DeadlineMs)) << "the window was not shown";
    }

    ~EditorTest() override { ExpectNoWaitLeft(); }

    QCheckBox *CheckBox(int k) { return form.Row(k).checkBox; }
    QLineEdit *Edit(int k) { return form.Row(k).edit; }
    QPushButton *Button(int k) { return k == LevelCount + 1 ? form.Button11 : form.Row(k).button; }

    // A click, and whatever it leaves in the event queue.
    static void Click(QWidget *control)
    {
        QTest::mouseClick(control, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void SaveAs(const QString &output)
    {
        OnNextModal<QFileDialog>([output](QFileDialog *dialog) { Confirm(dialog, output); });
        Click(Button(11));
    }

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
        ErrorBox box;
        OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
            OnNextModal<QMessageBox>([&](QMessageBox *shown) {
                box = Shown(shown);
                shown->button(QMessageBox::Ok)->click();
            });
            Confirm(dialog, output);
        });
        Click(Button(11));
        return box;
    }

    tolvane::test::TempDir dir;
    GameImage image;
    TForm1 form{image};
};

TEST_F(EditorTest, StartsAsLaidOut)
{
    EXPECT_EQ(form.windowTitle(), "Tolvane Editor");
    EXPECT_EQ(form.size(), QSize(266, 313));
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
        const int offset = 24 * (k - 1);
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(CheckBox(k)->geometry(), QRect(8, 32 + offset, 40, 17));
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
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        ++reachable;
        const auto [role, name, description] = spoken(control);
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(description.isEmpty());
        names.insert(name);
        EXPECT_GE(window->indexOfChild(QAccessible::queryAccessibleInterface(control)), 0);
    }
    EXPECT_EQ(reachable, 3 * LevelCount + 1);
    EXPECT_EQ(names.size(), reachable);
}

TEST_F(EditorTest, TabOrderRunsDownEachColumn)
{
    for (int k = 1; k <= LevelCount; ++k) {
        CheckBox(k)->setChecked(true);
        QCoreApplication::processEvents();
    }
    QStringList expected;
    for (const char *kind : {"CheckBox", "Edit", "Button"})
        for (int k = 1; k <= LevelCount; ++k)
            expected << kind + QString::number(k);
    expected << "Button11";
    QStringList order;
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

    QTest::keyClick(CheckBox(3), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(CheckBox(3)->isChecked());
    EXPECT_FALSE(Edit(3)->isEnabled());
    EXPECT_FALSE(Button(3)->isEnabled());
    EXPECT_EQ(Edit(3)->text(), "levels/three.txt");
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
    const QString chosen = Path("missing-yet.txt");

    QStringList filters;
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        EXPECT_EQ(dialog->selectedNameFilter(), "*.txt (*.txt)");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        Confirm(dialog, chosen);
    });
    Click(Button(3));
    EXPECT_EQ(filters, QStringList({"*.txt (*.txt)", "*.* (*)"}));
    EXPECT_EQ(Edit(3)->text(), chosen);

    // A cancel changes neither the path box nor what the dialog remembers.
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("other.txt"));
        dialog->reject();
    });
    Click(Button(5));
    EXPECT_EQ(Edit(5)->text(), "");
    EXPECT_EQ(form.OpenDialog1.fileName(), chosen);

    QStringList shown;
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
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
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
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
    listed.sort();
    EXPECT_EQ(listed, QStringList({"notes.txt", "tolvane"}));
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
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        Confirm(dialog, first);
    });
    Click(Button(11));
    EXPECT_EQ(filters, QStringList({"*.fxe (*.fxe)", "*.* (*)"}));
    EXPECT_EQ(offered, "tolvane.fxe");

    GameImage expected;
    tolvane::SaveGameFile(expected, dir / "core.fxe", form.Slots());
    EXPECT_EQ(ReadFile(platform::NativePath(first)), ReadFile(dir / "core.fxe"));

    // Unticked now, slot 3's level is still in the image; the dialog offers
    // the path of the first save.
    Click(CheckBox(3));
    QString offeredAgain;
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        offeredAgain = dialog->selectedFiles().value(0);
        Confirm(dialog, Path("second"));
    });
    Click(Button(11));
    EXPECT_EQ(offeredAgain, first);
    EXPECT_EQ(ReadFile(dir / "second"), ReadFile(dir / "core.fxe"));
}

TEST_F(EditorTest, CancelledSaveWritesNothingAndReadsNoLevel)
{
    Click(CheckBox(2));
    Edit(2)->setText(Level(2));
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("out.fxe"));
        dialog->reject();
    });
    Click(Button(11));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level-2.txt"});
    EXPECT_EQ(image.Level(2), GameImage().Level(2));
    EXPECT_EQ(form.SaveDialog1.fileName(), "tolvane.fxe");
}

TEST_F(EditorTest, AFailedSaveShowsTheErrorBoxAndLeavesTheWindow)
{
    tolvane::test::WriteFile(dir / "out.fxe", "old");
    Click(CheckBox(2));
    Edit(2)->setText(Path("missing.txt"));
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
    EXPECT_EQ(form.SaveDialog1.fileName(), Path("out.fxe"));

    Click(CheckBox(2));
    const ErrorBox tooShort = FailedSave(Path("out.fxe"));
    EXPECT_EQ(tooShort.text, "Read beyond end of file.");
    EXPECT_EQ(tooShort.detail,
              "Level file for level 04:\n" + Path("short.txt") + "\nThe file ends after 3 of the 280 values.");

    Click(CheckBox(4));
    const ErrorBox noFolder = FailedSave(Path("nowhere/out.fxe"));
    EXPECT_EQ(noFolder.text, "Invalid file name.");
    EXPECT_EQ(noFolder.detail, "Game file:\n" + Path("nowhere/out.fxe"));

    // The window is usable after the box: a corrected save goes through.
    SaveAs(Path("out.fxe"));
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
        for (int i = 0; i < folders; ++i)
            path += QStringLiteral("%1/").arg(i, 4, 10, QChar('0'));
        return path + "level.txt";
    };
    Click(CheckBox(1));

    const QString deep = deepPath(40);
    Edit(1)->setText(deep);
    const ErrorBox wrapped = FailedSave(Path("out.fxe"));
    EXPECT_EQ(wrapped.detail, "Level file for level 01:\n" + deep);
    EXPECT_TRUE(wrapped.screen.contains(wrapped.frame));
    EXPECT_TRUE(wrapped.textFits);

    const QString deeper = deepPath(1000);
    ASSERT_GE(deeper.size(), 5000);
    Edit(1)->setText(deeper);
    const ErrorBox shortened = FailedSave(Path("out.fxe"));
    EXPECT_TRUE(shortened.screen.contains(shortened.frame))
        << "box " << shortened.frame.x() << "," << shortened.frame.y() << " " << shortened.frame.width() << "x"
        << shortened.frame.height() << " on a screen of " << shortened.screen.width() << "x"
        << shortened.screen.height();
    EXPECT_TRUE(shortened.textFits);
    // The middle of the path is left out; its beginning and its file stay.
    EXPECT_TRUE(shortened.detail.startsWith("Level file for level 01:\n" + deeper.left(200)));
    EXPECT_TRUE(shortened.detail.endsWith("/level.txt"));
    EXPECT_TRUE(shortened.detail.contains(QChar(0x2026)));
}

TEST_F(EditorTest, HoveringATickedSlotShowsTheLevelASaveWouldPlace)
{
    const tolvane::LevelGrid grid = SampleGrid(3);
    const QString level = Level(3);
    Click(CheckBox(3));
    Edit(3)->setText(level);
    const QImage expected = ToQImage(tolvane::LevelPicture(grid)).convertToFormat(QImage::Format_RGB888);

    for (QWidget *control : {static_cast<QWidget *>(Edit(3)), static_cast<QWidget *>(CheckBox(3))}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const ToolTip tip = Hover(control, grid[0]);
        EXPECT_TRUE(tip.text.contains("<b>Level 03</b>"));
        EXPECT_TRUE(tip.text.contains(level));
        ASSERT_TRUE(tip.picture);
        EXPECT_EQ(*tip.picture, expected);
        QToolTip::hideText();
    }

    // Read afresh at each hover, with the check's warnings below.
    std::string large = "{\r\n300";
    for (std::size_t i = 1; i < tolvane::LevelGridSize; ++i)
        large += ", 0";
    tolvane::test::WriteFile(platform::NativePath(level), large + "\r\n}\r\n");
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
    const ToolTip untouched = Hover(Edit(5), builtIn[0]);
    EXPECT_TRUE(untouched.text.contains("The built-in level"));
    ASSERT_TRUE(untouched.picture);
    EXPECT_EQ(*untouched.picture, ToQImage(tolvane::LevelPicture(builtIn)).convertToFormat(QImage::Format_RGB888));
    QToolTip::hideText();

    Click(CheckBox(5));
    Edit(5)->setText(Level(5));
    SaveAs(Path("out.fxe"));
    Click(CheckBox(5));
    const ToolTip placed = Hover(CheckBox(5), SampleGrid(5)[0]);
    EXPECT_TRUE(placed.text.contains("The level placed by an earlier save"));
    ASSERT_TRUE(placed.picture);
    EXPECT_EQ(*placed.picture, ToQImage(tolvane::LevelPicture(SampleGrid(5))).convertToFormat(QImage::Format_RGB888));
    QToolTip::hideText();
}

TEST_F(EditorTest, DroppedFileLandsInItsSlotWhenEnabled)
{
    const auto drop = [](QLineEdit *edit, const QString &file, const QString &another = {}) {
        QMimeData data;
        QList<QUrl> urls{QUrl::fromLocalFile(file)};
        if (!another.isEmpty())
            urls << QUrl::fromLocalFile(another);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dropEvent);
        return enter.isAccepted();
    };
    Click(CheckBox(4));
    EXPECT_TRUE(drop(Edit(4), Path("dropped level.txt")));
    EXPECT_EQ(Edit(4)->text(), Path("dropped level.txt"));
    EXPECT_EQ(Edit(3)->text(), "");
    EXPECT_EQ(Edit(5)->text(), "");

    EXPECT_FALSE(drop(Edit(6), Path("dropped level.txt")));
    EXPECT_EQ(Edit(6)->text(), "");

    // A path box holds one file: two dropped at once are refused, not the
    // first of them taken.
    Click(CheckBox(5));
    EXPECT_FALSE(drop(Edit(5), Path("first.txt"), Path("second.txt")));
    EXPECT_EQ(Edit(5)->text(), "");
    EXPECT_FALSE(drop(Edit(4), Path("first.txt"), Path("second.txt")));
    EXPECT_EQ(Edit(4)->text(), Path("dropped level.txt"));
}

TEST_F(EditorTest, EnterClicksTheFocusedButtonAndEscapeDoesNothing)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, DeadlineMs)) << "the window did not become active";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    Click(CheckBox(1));
    QTest::keyClick(CheckBox(1), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CheckBox(1)->isChecked());

    Button(1)->setFocus();
    bool opened = false;
    OnNextModal<QFileDialog>([&](QFileDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::keyClick(Button(1), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
}

TEST_F(EditorTest, ClosingTheWindowEndsTheProgramWithZero)
{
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
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, at build time, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The tests drive Qt's own file dialog, not one a desktop theme brings.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QApplication app(argc, argv);
    PrepareApplication(app);
    return RUN_ALL_TESTS();
}
