#pragma once

#include <QWidget>
#include <optional>

#include "runtime/Status.hpp"

class QLabel;

namespace tavelin::app {

class StatusLabel;

// A status and the sentence about it side by side, 10 apart: the status
// label, then the sentence in system 11 in the text ink, wrapping rather than
// cut off. With no status it shows nothing (and keeps whatever height its
// owner gave it).
class StatusSentence final : public QWidget {
 public:
  explicit StatusSentence(QWidget* parent = nullptr);
  StatusSentence(Status status, const QString& sentence, Qt::Alignment alignment = Qt::AlignVCenter,
                 QWidget* parent = nullptr);

  // Both set shows the line; either none empties it.
  void setLine(std::optional<Status> status, const std::optional<QString>& sentence);
  bool isShowing() const;

  StatusLabel& label() const { return *label_; }
  QLabel& sentence() const { return *sentence_; }

 private:
  StatusLabel* label_;
  QLabel* sentence_;
};

}  // namespace tavelin::app
