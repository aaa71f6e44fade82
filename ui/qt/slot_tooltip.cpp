#include "ui/qt/slot_tooltip.h"

#include "platform/qt/native_path.h"

#include <QBuffer>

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
