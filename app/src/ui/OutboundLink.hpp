#pragma once

#include <functional>
#include <string>

#include "ui/LinkButton.hpp"

namespace tavelin::app {

// A text link to a web address, with an arrow up and out after the title;
// activating it opens the address in the default browser.
class OutboundLink final : public LinkButton {
 public:
  OutboundLink(const QString& title, std::string url, std::function<void(const std::string&)> openURL,
               QWidget* parent = nullptr);

  const std::string& url() const { return url_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string url_;
};

}  // namespace tavelin::app
