/*
 * Builds the Permissions pane. It has one card per permission, and each card is a rounded frame
 * holding a title with a status label, a dim explanation, a selectable detail line and a
 * check-again button. The cards are stacked 10 apart in a scrolling column. The constructor lays
 * the cards out once from the model's current state. After that, each published state goes through
 * present, which only updates the status, the detail text and what is visible on the existing
 * cards. A check-again button hands its card's permission to the model, and each showing of the
 * pane asks the model to refresh.
 */
#include "ui/settings/PermissionsPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"
#include "ui/QtText.hpp"
#include "ui/StatusLabel.hpp"

namespace tavelin::app {
namespace {

// Plain-text format keeps permission text from being read as rich text; the label wraps and takes
// the surface's dim ink.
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
  // Paints the whole widget rect as the card, reading the surface colours from the palette on
  // every paint.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    House::paintCard(painter, rect(), 12, House::surface(palette()));
  }
};

}  // namespace

PermissionsPane::PermissionsPane(Environment environment, QWidget* parent)
    : SettingsPane(qtText(PermissionsPaneModel::kLead), Column{.scrolls = true, .spacing = 0}, parent),
      model_(environment.permissions) {
  auto* cardStack = new QVBoxLayout;
  cardStack->setSpacing(10);
  // cards_ is sized by allPermissions, so the model's state must hold at least that many cards;
  // card i is built for the permission of the model's card i.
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
    // What the check found, set apart from what the capability is for.
    card.detail = dimText("");
    // Selectable with the mouse so the check's finding can be copied.
    card.detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addSpacing(2);
    text->addWidget(card.detail);
    row->addLayout(text, 1);
    card.button = new QPushButton(qtText(PermissionsPaneModel::kCheckAgain));
    HouseSecondaryButtonStyle::apply(*card.button);
    // Two buttons read alike; the description says which capability each checks.
    card.button->setAccessibleDescription(qtText(PermissionsPaneModel::title(permission)));
    row->addWidget(card.button, 0, Qt::AlignTop);
    // The permission is captured by value, so each button asks for its own card's check.
    QObject::connect(card.button, &QPushButton::clicked, this, [this, permission] { model_.press(permission); });
    cardStack->addWidget(frame);
  }
  column().addLayout(cardStack);

  stateObserver_ = model_.state().subscribe([this](const PermissionsPaneModel::State& state) { present(state); });
}

PermissionsPane::~PermissionsPane() = default;

void PermissionsPane::showEvent(QShowEvent* event) {
  SettingsPane::showEvent(event);
  // Every showing asks for a fresh check, so the cards reflect changes made while the pane was
  // hidden.
  model_.refresh();
}

void PermissionsPane::present(const PermissionsPaneModel::State& state) {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const PermissionsPaneModel::Card& card = state.cards[i];
    cards_[i].status->setStatus(card.status);
    cards_[i].detail->setText(QString::fromStdString(card.detail));
    // An empty finding hides its label, so no blank line sits under the explanation.
    cards_[i].detail->setVisible(!card.detail.empty());
    // The button shows only while the model's card offers a re-check.
    cards_[i].button->setVisible(card.checkAgain);
  }
}

}  // namespace tavelin::app
