#pragma once

#include <QString>
#include <string_view>

namespace tavelin::app {

// The logic's UTF-8 text as Qt's text.
inline QString qtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tavelin::app
