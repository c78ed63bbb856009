#pragma once

#include "platform/Pasteboard.hpp"

namespace tavelin::app {

// The X clipboard through Qt's.
class QtPasteboard final : public Pasteboard {
 public:
  void setString(const std::string& text) override;
};

}  // namespace tavelin::app
