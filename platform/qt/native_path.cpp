#include "platform/qt/native_path.h"

#include <QFile>

namespace platform {

std::string NativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string &text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QString BreakableAtSeparators(QString text)
{
    // A zero-width space, after which a line may break: a separator alone is
    // no place to break before a digit. A backslash, a separator on Windows
    // only, is as good a place to break anywhere else.
    constexpr QChar breakHere(0x200B);
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i] == u'/' || text[i] == u'\\')
            text.insert(i + 1, breakHere);
    return text;
}

} // namespace platform
