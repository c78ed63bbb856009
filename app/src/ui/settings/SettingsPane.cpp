#include "ui/settings/SettingsPane.hpp"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/Eyebrow.hpp"
#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/Rule.hpp"

namespace tavelin::app {

SettingsPane::SettingsPane(const QString& lead, Column column, QWidget* parent)
    : QWidget(parent), lead_(new QLabel(lead, this)) {
  houseSurface(*this);
  lead_->setFont(House::system(11));
  lead_->setTextFormat(Qt::PlainText);
  lead_->setWordWrap(true);
  HouseInk::follow(*lead_, &House::Surface::dim);

  auto* frame = new QVBoxLayout(this);
  frame_ = frame;
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  auto* leadBox = new QVBoxLayout;
  leadBox->setContentsMargins(kSideMargin, 16, kSideMargin, 14);
  leadBox->addWidget(lead_);
  frame->addLayout(leadBox);

  auto* body = new QWidget;
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(kSideMargin, 0, kSideMargin, kBottomMargin);
  column_->setSpacing(column.spacing);
  if (column.scrolls) {
    // The column keeps the canvas: neither the area nor its viewport paints.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The column scrolls to the control that takes the focus; the scroll area
    // itself would only be a Tab stop that shows nothing.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // Rows sit at the top however tall the pane is.
    column_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(body);
    // After setWidget, which turns the filling on.
    body->setAutoFillBackground(false);
    frame->addWidget(scroll_, 1);
  } else {
    frame->addWidget(body, 1);
  }
}

QVBoxLayout& SettingsPane::addSection(const QString& title) {
  auto* section = new QVBoxLayout;
  section->setSpacing(10);
  section->addWidget(new Eyebrow(title));
  column_->addLayout(section);
  return *section;
}

void SettingsPane::addDivider() { column_->addWidget(new Rule); }

void SettingsPane::addStatusLine(QWidget& line) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(kSideMargin, 0, kSideMargin, 14);
  box->addWidget(&line);
  frame_->addLayout(box);
}

}  // namespace tavelin::app
