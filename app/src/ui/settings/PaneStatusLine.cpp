#include "ui/settings/PaneStatusLine.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>

#include "controllers/settings/PaneStatus.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {

PaneStatusLine::PaneStatusLine(PaneStatus& status, QWidget* parent)
    : QWidget(parent),
      sentence_(new StatusSentence(this)),
      opacity_(new QGraphicsOpacityEffect(sentence_)),
      fade_(new QVariantAnimation(this)) {
  setMinimumHeight(kMinimumHeight);
  HouseAccessibility::setRole(*this, QAccessible::StatusBar);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(sentence_, 1, Qt::AlignVCenter);

  // The effect is on only while it fades, so a settled line draws plainly.
  opacity_->setEnabled(false);
  sentence_->setGraphicsEffect(opacity_);
  fade_->setDuration(kFadeMilliseconds);
  fade_->setEasingCurve(QEasingCurve::InOutQuad);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  QObject::connect(fade_, &QVariantAnimation::valueChanged, this,
                   [this](const QVariant& value) { opacity_->setOpacity(value.toDouble()); });
  QObject::connect(fade_, &QVariantAnimation::finished, this, [this] { opacity_->setEnabled(false); });

  subscription_ = status.line().subscribe([this](const PaneStatus::Line& line) {
    const std::optional<QString> message =
        line.message ? std::optional<QString>(QString::fromStdString(*line.message)) : std::nullopt;
    const bool changed = message.value_or(QString()) != sentence_->sentence().text();
    sentence_->setLine(line.status, message);
    announce();
    if (changed && sentence_->isShowing() && isVisible()) {
      opacity_->setEnabled(true);
      fade_->stop();
      fade_->start();
    }
  });
}

// A screen reader hears a result where the eye may not be looking: the
// line's name is what it says, and each new sentence is announced as a
// change of that name (the event Qt sends for a new name; a second one of
// ours had each result said twice).
void PaneStatusLine::announce() {
  const QString said = sentence_->isShowing()
                           ? sentence_->label().text() + QStringLiteral(": ") + sentence_->sentence().text()
                           : QString();
  if (said != accessibleName()) setAccessibleName(said);
}

}  // namespace tavelin::app
