#include "ui/settings/PermissionsPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DetailRow.hpp"
#include "ui/Eyebrow.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"
#include "ui/PathLabel.hpp"
#include "ui/QtText.hpp"
#include "ui/StatusLabel.hpp"

namespace tavelin::app {
namespace {

QLabel* dimText(std::string_view text) {
  auto* label = new QLabel(qtText(text));
  label->setFont(House::system(11));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  HouseInk::follow(*label, &House::Surface::dim);
  return label;
}

// A permission's card: card colour inside a hairline, rounded 12.
class CardFrame final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    House::paintCard(painter, rect(), 12, House::surface(palette()));
  }
};

}  // namespace

PermissionsPane::PermissionsPane(Environment environment, QWidget* parent)
    : SettingsPane(qtText(PermissionsPaneModel::kLead), Column{.scrolls = true, .spacing = 0}, parent),
      model_(environment.permissions, environment.bundle) {
  auto* cardStack = new QVBoxLayout;
  cardStack->setSpacing(10);
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    // The cards come in the model's order.
    const Permission permission = model_.state().value().cards[i].permission;
    auto* frame = new CardFrame;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(10);
    Card& card = cards_[i];
    card.title = new QLabel(qtText(PermissionsPaneModel::title(permission)));
    card.title->setFont(House::system(13, QFont::DemiBold));
    HouseInk::follow(*card.title, &House::Surface::text);
    card.status = new StatusLabel;
    titleLine->addWidget(card.title);
    titleLine->addWidget(card.status);
    titleLine->addStretch(1);
    text->addLayout(titleLine);
    card.explanation = dimText(PermissionsPaneModel::explanation(permission));
    text->addWidget(card.explanation);
    row->addLayout(text, 1);
    card.button = new QPushButton;
    HouseSecondaryButtonStyle::apply(*card.button);
    row->addWidget(card.button, 0, Qt::AlignTop);
    QObject::connect(card.button, &QPushButton::clicked, this, [this, permission] { model_.press(permission); });
    cardStack->addWidget(frame);
  }
  column().addLayout(cardStack);

  auto* note = dimText(PermissionsPaneModel::kNote);
  column().addSpacing(4);
  column().addWidget(note);

  copyAsking_ = new QWidget;
  auto* asking = new QVBoxLayout(copyAsking_);
  asking->setContentsMargins(0, 8, 0, 0);
  asking->setSpacing(8);
  asking->addWidget(new Eyebrow(qtText(PermissionsPaneModel::kCopyAsking)));
  running_ = new PathLabel;
  asking->addWidget(new DetailRow(qtText(PermissionsPaneModel::kRunning), running_));
  alsoInstalled_ = new PathLabel;
  alsoInstalledRow_ = new DetailRow(qtText(PermissionsPaneModel::kAlsoInstalled), alsoInstalled_);
  asking->addWidget(alsoInstalledRow_);
  twoCopies_ = dimText(PermissionsPaneModel::kTwoCopies);
  asking->addWidget(twoCopies_);
  column().addWidget(copyAsking_);

  stateObserver_ = model_.state().subscribe([this](const PermissionsPaneModel::State& state) { present(state); });
}

PermissionsPane::~PermissionsPane() = default;

void PermissionsPane::showEvent(QShowEvent* event) {
  SettingsPane::showEvent(event);
  model_.refresh();
}

void PermissionsPane::present(const PermissionsPaneModel::State& state) {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    cards_[i].status->setStatus(state.cards[i].status);
    cards_[i].button->setText(qtText(state.cards[i].button));
    // Three buttons read alike; the description says which permission each is for.
    cards_[i].button->setAccessibleDescription(qtText(state.cards[i].title));
  }
  copyAsking_->setVisible(state.copyAsking.has_value());
  if (!state.copyAsking) return;
  const QString running = QString::fromStdString(state.copyAsking->running);
  running_->setPath(running, running);
  const bool other = state.copyAsking->alsoInstalled.has_value();
  alsoInstalledRow_->setVisible(other);
  twoCopies_->setVisible(other);
  if (other) {
    const QString path = QString::fromStdString(*state.copyAsking->alsoInstalled);
    alsoInstalled_->setPath(path, path);
  }
}

}  // namespace tavelin::app
