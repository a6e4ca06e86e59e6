#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace pylons {

// The game keeps its texts as UTF-8; Qt shows UTF-16.
inline QString FromGameText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToGameText(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace pylons
