#pragma once

#include <string>

namespace tavelin::app {

// The desktop's general clipboard.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  // Clears what the clipboard held and puts `text` on it as plain text.
  virtual void setString(const std::string& text) = 0;
};

}  // namespace tavelin::app
