#include "platform/qt/error_box.h"

#include "platform/qt/native_path.h"

#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace platform {
namespace {

// detail with each line longer than keep characters cut to that, by leaving
// out its middle, where a long path holds the least telling folders. A path
// may stand on more than one line: in its own and in a note on a folder.
QString Shortened(const QString &detail, qsizetype keep)
{
    QStringList lines = detail.split(u'\n');
    for (QString &line : lines)
        if (line.size() > keep)
            line = line.left(keep - keep / 2) + QChar(0x2026) + line.right(keep / 2);
    return lines.join(u'\n');
}

qsizetype LongestLine(const QString &detail)
{
    qsizetype longest = 0;
    for (const QStringView line : QStringTokenizer(detail, u'\n'))
        longest = std::max(longest, line.size());
    return longest;
}

// Qt's message box sizes itself to its text as it shows, no wider than the
// screen but as tall as the text needs. This one is kept within the screen
// by shortening the detail, and placed over its owner once its size is known.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(QWidget *owner, const QString &title, const QString &text, const QString &detail)
        : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, owner), detail_(detail)
    {
        setWindowModality(Qt::ApplicationModal);
        setInformativeText(BreakableAtSeparators(detail_));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!Fits()) {
            qsizetype fits = 0;
            qsizetype tooLong = LongestLine(detail_);
            while (tooLong - fits > 1) {
                const qsizetype keep = (fits + tooLong) / 2;
                setInformativeText(BreakableAtSeparators(Shortened(detail_, keep)));
                (Fits() ? fits : tooLong) = keep;
            }
            setInformativeText(BreakableAtSeparators(Shortened(detail_, fits)));
        }
        PlaceOverOwner();
    }

private:
    // The size of the box with its frame. Where the frame is not known
    // before the box is mapped, room for a title bar.
    QSize FrameSize() const
    {
        const QRect frame = frameGeometry();
        if (frame != geometry())
            return frame.size();
        return {width(), height() + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)};
    }

    bool Fits() const { return FrameSize().height() <= screen()->availableGeometry().height(); }

    // Centred over the owner's window and inside the screen. Qt placed the
    // box before it took its size.
    void PlaceOverOwner()
    {
        const QRect area = screen()->availableGeometry();
        QRect place({}, FrameSize());
        place.moveCenter(parentWidget() ? parentWidget()->frameGeometry().center() : area.center());
        const auto inside = [](int start, int length, int areaStart, int areaLength) {
            return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaLength - length));
        };
        move(inside(place.left(), place.width(), area.left(), area.width()),
             inside(place.top(), place.height(), area.top(), area.height()));
    }

    QString detail_;
};

} // namespace

void ShowErrorBox(QWidget *owner, const QString &title, const QString &text, const QString &detail)
{
    ErrorBox box(owner ? owner->window() : nullptr, title, text, detail);
    box.exec();
}

} // namespace platform
