#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <optional>
#include <string_view>

namespace tavelin::app {

// One of sway's JSON replies or events as a document; nothing when it is not
// JSON. The text is read in place, never copied.
inline std::optional<QJsonDocument> swayJson(std::string_view json) {
  QJsonParseError error{};
  auto document = QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), static_cast<qsizetype>(json.size())), &error);
  if (error.error != QJsonParseError::NoError) return std::nullopt;
  return document;
}

}  // namespace tavelin::app
