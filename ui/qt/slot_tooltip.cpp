#include "ui/qt/slot_tooltip.h"

#include "platform/qt/native_path.h"
#include "ui/window_layout.h"

#include <QApplication>
#include <QBuffer>
#include <QScreen>
#include <QToolTip>

namespace {

QString Escaped(const std::string &text)
{
    return platform::BreakableAtSeparators(platform::FromNative(text)).toHtmlEscaped();
}

// An <img> that needs no resource of its own: a tooltip's text is all that
// Qt takes from us.
QString PictureTag(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(picture.width())
        .arg(picture.height());
}

tolvane::layout::Place PlaceOf(const QRect &rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

} // namespace

QImage ToQImage(const tolvane::RgbImage &picture)
{
    return QImage(picture.pixels.data(), picture.width, picture.height, static_cast<qsizetype>(picture.width) * 3,
                  QImage::Format_RGB888)
        .copy();
}

QString SlotToolTip(const tolvane::SlotPreview &preview)
{
    QString html = QStringLiteral("<p><b>%1</b><br>%2</p>").arg(Escaped(preview.title), Escaped(preview.source));
    if (preview.grid)
        html += QStringLiteral("<p>%1</p>").arg(PictureTag(ToQImage(tolvane::LevelPicture(*preview.grid))));
    if (!preview.notes.empty()) {
        QStringList notes;
        for (const std::string &note : preview.notes)
            notes << Escaped(note);
        html += QStringLiteral("<p>%1</p>").arg(notes.join(QStringLiteral("<br>")));
    }
    return html;
}

void ShowSlotToolTip(const QString &text, QWidget *control, QPoint at, QRect row)
{
    QToolTip::showText(at, text, control);
    // Qt places its tooltip by the pointer, where a tip this large covers the
    // controls below, and takes the next click on them for itself; it has no
    // call to place it elsewhere, so it is moved once it is shown.
    const QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = control->screen();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::ToolTip || !window->isVisible())
            continue;
        const tolvane::layout::Place place =
            tolvane::layout::TipPlace(window->width(), window->height(), PlaceOf(control->window()->frameGeometry()),
                                      PlaceOf(row), PlaceOf(screen->availableGeometry()));
        window->move(place.left, place.top);
    }
}
