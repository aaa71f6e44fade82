#include "platform/qt/native_path.h"

#include <QFile>

namespace platform {

#ifdef _WIN32

std::string NativePath(const QString &path)
{
    return path.toStdString();
}

QString FromNative(const std::string &text)
{
    return QString::fromStdString(text);
}

#else

std::string NativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string &text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

#endif

} // namespace platform
