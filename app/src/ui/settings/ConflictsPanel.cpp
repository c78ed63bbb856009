/*
 * Keeps a rounded card of blocked-status sentences in step with the list it is given, rebuilding
 * its rows only when that list changes and hiding itself while the list is empty.
 */
#include "ui/settings/ConflictsPanel.hpp"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {

ConflictsPanel::ConflictsPanel(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(12, 12, 12, 12);
  column_->setSpacing(6);
  hide();
}

void ConflictsPanel::setSentences(const std::vector<std::string>& sentences) {
  // Equal lists return early, so repeated publishes of the same conflicts keep the existing rows.
  if (sentences == sentences_) return;
  sentences_ = sentences;
  for (StatusSentence* row : rows_) delete row;
  rows_.clear();
  for (const std::string& sentence : sentences_) {
    auto* row = new StatusSentence(Status::blocked, QString::fromStdString(sentence), Qt::AlignTop);
    column_->addWidget(row);
    rows_.push_back(row);
  }
  setVisible(!sentences_.empty());
}

void ConflictsPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  House::paintCard(painter, QRectF(rect()), kRadius, House::surface(palette()).card);
}

}  // namespace tavelin::app
