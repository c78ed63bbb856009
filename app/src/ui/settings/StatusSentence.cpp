/*
 * Lays a status label and a wrapping, selectable plain-text sentence side by side, and shows or
 * hides the two together through setLine. The default constructor starts from a placeholder failed
 * status with empty text, then empties the line, so it starts hidden.
 */
#include "ui/settings/StatusSentence.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/StatusLabel.hpp"

namespace tavelin::app {

StatusSentence::StatusSentence(QWidget* parent) : StatusSentence(Status::failed, {}, Qt::AlignVCenter, parent) {
  setLine(std::nullopt, std::nullopt);
}

StatusSentence::StatusSentence(Status status, const QString& sentence, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), label_(new StatusLabel(status, this)), sentence_(new QLabel(sentence, this)) {
  sentence_->setFont(House::system(11));
  sentence_->setTextFormat(Qt::PlainText);
  sentence_->setWordWrap(true);
  sentence_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HouseInk::follow(*sentence_, &House::Surface::text);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(label_, 0, alignment);
  row->addWidget(sentence_, 1, alignment);
}

// A status without a sentence still updates the label but hides both. The next call that also
// brings a sentence shows that status.
void StatusSentence::setLine(std::optional<Status> status, const std::optional<QString>& sentence) {
  const bool showing = status && sentence;
  if (status) label_->setStatus(*status);
  sentence_->setText(showing ? *sentence : QString());
  label_->setVisible(showing);
  sentence_->setVisible(showing);
}

// isHidden rather than isVisible gives the same answer before the widget or its window is shown.
bool StatusSentence::isShowing() const { return !label_->isHidden(); }

}  // namespace tavelin::app
