#pragma once

#include <QWidget>

#include "runtime/Published.hpp"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tavelin::app {

class PaneStatus;
class StatusSentence;

// A pane's status line: the status label and its sentence while the pane's
// status has a line, nothing otherwise. It keeps its height when empty, so
// the pane does not jump as lines come and go; a new sentence fades in and
// is announced to screen readers (the line is a status bar named by what it
// says).
class PaneStatusLine final : public QWidget {
 public:
  // `status` outlives the line.
  explicit PaneStatusLine(PaneStatus& status, QWidget* parent = nullptr);

  StatusSentence& sentence() const { return *sentence_; }

  static constexpr int kMinimumHeight = 18;
  static constexpr int kFadeMilliseconds = 150;

 private:
  void announce();

  StatusSentence* sentence_;
  QGraphicsOpacityEffect* opacity_;
  QVariantAnimation* fade_;
  Subscription subscription_;
};

}  // namespace tavelin::app
