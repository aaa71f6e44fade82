#pragma once

#include <QString>

#include <string>

namespace platform {

// A path as the byte-file layer takes it: in the file system's own encoding.
std::string NativePath(const QString &path);

// Text in that encoding, such as a message that names a path, for display.
QString FromNative(const std::string &text);

// text with an invisible place to break the line after every path
// separator, so that a long path shown in a label wraps between its folders
// rather than running off the label's edge.
QString BreakableAtSeparators(QString text);

} // namespace platform
