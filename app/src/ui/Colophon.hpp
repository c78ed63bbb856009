#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ui/LinkButton.hpp"

namespace tavelin::app {

// The maker's line: the hand sign, the maker's name and the year, and the
// version when asked; one link to the maker's site.
class Colophon final : public LinkButton {
 public:
  // `version` is shown when given; `openURL` opens the maker's site.
  Colophon(std::optional<QString> version, std::function<void(const std::string&)> openURL, QWidget* parent = nullptr);

  static QString lineText(const std::optional<QString>& version);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelin::app
