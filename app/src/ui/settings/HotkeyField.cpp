#include "ui/settings/HotkeyField.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/settings/HotkeyRecorder.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/ChordBox.hpp"

namespace tavelin::app {
namespace {

}  // namespace

HotkeyField::HotkeyField(std::shared_ptr<HotkeyRecorder> recorder, Translate translate, QWidget* parent)
    : QWidget(parent),
      recorder_(std::move(recorder)),
      translate_(std::move(translate)),
      box_(new ChordBox(this)),
      button_(new QPushButton(this)),
      hint_(new QLabel(this)) {
  HouseSecondaryButtonStyle::apply(*button_);
  hint_->setFont(House::system(11));
  hint_->setTextFormat(Qt::PlainText);
  hint_->setWordWrap(true);

  // The box keeps room around it for its ring, as the house's text fields
  // do; the gaps are measured from its visible edge.
  auto* row = new QHBoxLayout;
  row->setSpacing(10 - ChordBox::kRingRoom);
  row->addWidget(box_, 0, Qt::AlignVCenter);
  row->addWidget(button_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  hint_->setContentsMargins(ChordBox::kRingRoom, 0, 0, 0);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6 - ChordBox::kRingRoom);
  column->addLayout(row);
  column->addWidget(hint_);
  setFocusProxy(box_);

  QObject::connect(box_, &QAbstractButton::clicked, this, [this] { recorder_->start(); });
  QObject::connect(button_, &QPushButton::clicked, this, [this] {
    if (recorder_->isRecording()) {
      recorder_->stop();
    } else {
      recorder_->start();
    }
  });
  subscription_ = recorder_->state().subscribe([this](const HotkeyRecorder::State&) { refresh(); });
}

HotkeyField::~HotkeyField() {
  subscription_.cancel();
  // A field that goes away mid-recording gives back what it suspended.
  recorder_->stop();
}

void HotkeyField::refresh() {
  const HotkeyRecorder::State& state = recorder_->state().value();
  const bool wasRecording = box_->isRecording();
  box_->display(QString::fromStdString(recorder_->chordText()), state.keyCode && state.modifiers, state.recording);
  button_->setText(qtText(recorder_->buttonTitle()));
  hint_->setText(QString::fromStdString(recorder_->hint()));
  problem_ = recorder_->hintIsProblem();
  paintHint();
  // While recording, the field listens to the whole application, so no
  // shortcut fires wherever the focus went, and presses reach the recorder
  // even where no key monitor takes them first.
  if (state.recording && !wasRecording) {
    qApp->installEventFilter(this);
    box_->setFocus(Qt::OtherFocusReason);
  } else if (!state.recording && wasRecording) {
    qApp->removeEventFilter(this);
  }
}

void HotkeyField::paintHint() {
  const House::Surface s = House::surface(palette());
  const QColor ink = problem_ ? House::statusColor(Status::failed, s) : s.dim;
  QPalette inks = hint_->palette();
  if (inks.color(QPalette::WindowText) == ink) return;
  inks.setColor(QPalette::Active, QPalette::WindowText, ink);
  inks.setColor(QPalette::Inactive, QPalette::WindowText, ink);
  hint_->setPalette(inks);
}

void HotkeyField::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) paintHint();
}

bool HotkeyField::eventFilter(QObject* watched, QEvent* event) {
  if (!recorder_->isRecording()) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so Escape, Return and Ctrl-chords reach the recorder rather
      // than a shortcut of some window.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      // A press on its way to a control of this window; the window's own
      // delivery, earlier, is the key monitors' to take.
      const auto* target = qobject_cast<QWidget*>(watched);
      if (!target || target->window() != window()) return false;
      const auto* press = static_cast<QKeyEvent*>(event);
      if (!press->isAutoRepeat() && translate_) {
        if (const std::optional<KeyEvent> key = translate_(*press)) recorder_->record(*key);
      }
      event->accept();
      return true;
    }
    default: return false;
  }
}

void HotkeyField::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  recorder_->stop();
}

}  // namespace tavelin::app
