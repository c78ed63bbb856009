#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tavelin::app {

class DelayedCall;
class MainQueue;
class Pasteboard;

// The About pane's version copy: puts the text on the clipboard and says
// "copied" for 1.4 seconds. A copy during that time starts the 1.4 seconds
// afresh.
class VersionCopy {
 public:
  static constexpr double kLinger = 1.4;

  // `changed` is called on the main thread whenever `copied` changes.
  VersionCopy(MainQueue& main, Pasteboard& pasteboard, std::function<void()> changed);
  ~VersionCopy();

  void copy(const std::string& text);
  bool copied() const { return copied_; }

 private:
  MainQueue& main_;
  Pasteboard& pasteboard_;
  std::function<void()> changed_;
  bool copied_ = false;
  std::unique_ptr<DelayedCall> clearing_;
};

}  // namespace tavelin::app
