#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

namespace tavelin::app {

// A few lines of script in house mono 12 on a rounded card with a hairline
// edge, 92 high. Tab moves on to the next control, so the box never traps
// the keyboard.
class ScriptBox final : public QPlainTextEdit {
 public:
  // `edited` hears every change the user makes.
  explicit ScriptBox(std::function<void(const std::string&)> edited, QWidget* parent = nullptr);

  // From the bound value: shows `text` without reporting it back.
  void setScript(const std::string& text);
  std::string script() const;

  static constexpr int kHeight = 92;

 private:
  std::function<void(const std::string&)> edited_;
  bool quiet_ = false;
};

}  // namespace tavelin::app
