#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/KeyEvent.hpp"
#include "runtime/Published.hpp"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace tavelin::app {

class ChordBox;
class HotkeyRecorder;

// The chord field: the chord box, "Record" (or "Cancel" while recording)
// and the line under them, all from a HotkeyRecorder. While it records every
// key press goes to the recorder — Escape, Return and Tab too, wherever the
// focus is — and no shortcut fires. The field stops recording when it leaves
// the screen.
class HotkeyField final : public QWidget {
 public:
  // A press in the configuration's numbering; none for a press that means
  // nothing there.
  using Translate = std::function<std::optional<KeyEvent>(const QKeyEvent&)>;

  HotkeyField(std::shared_ptr<HotkeyRecorder> recorder, Translate translate, QWidget* parent = nullptr);
  ~HotkeyField() override;

  HotkeyRecorder& recorder() const { return *recorder_; }
  ChordBox& chordBox() const { return *box_; }
  QPushButton& button() const { return *button_; }
  QLabel& hint() const { return *hint_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  void paintHint();

  std::shared_ptr<HotkeyRecorder> recorder_;
  Translate translate_;
  ChordBox* box_;
  QPushButton* button_;
  QLabel* hint_;
  bool problem_ = false;
  Subscription subscription_;
};

}  // namespace tavelin::app
