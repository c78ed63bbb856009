#include "ui/settings/TerminalPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/TerminalList.hpp"
#include "ui/settings/TerminalRow.hpp"

namespace tavelin::app {
namespace {

bool sameTerminals(const std::vector<TerminalRow*>& rows, const std::vector<TerminalPaneModel::Row>& next) {
  if (rows.size() != next.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->row().terminal != next[i].terminal) return false;
  }
  return true;
}

}  // namespace

TerminalPane::TerminalPane(Environment environment, QWidget* parent)
    : SettingsPane(qtText(TerminalPaneModel::kLead), Column{.scrolls = true, .spacing = 12}, parent),
      icon_(std::move(environment.icon)),
      model_(TerminalPaneModel::make(std::move(environment.model))) {
  // The list's ring needs room beyond the card, taken from the side margins;
  // the rest of the column keeps to the card's edges.
  constexpr int ring = TerminalList::kRingRoom;
  column().setContentsMargins(kSideMargin - ring, 0, kSideMargin - ring, 12);

  list_ = new TerminalList({.setTargeted = [this](bool targeted) { model_->setDropTargeted(targeted); },
                            .drop = [this](const std::vector<std::string>& items) { return model_->drop(items); }});
  column().addWidget(list_);

  browse_ = new QPushButton(qtText(TerminalPaneModel::kBrowse));
  test_ = new QPushButton(qtText(TerminalPaneModel::kSendTest));
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(ring, 0, ring, 0);
  buttons->setSpacing(8);
  for (QPushButton* button : {browse_, test_}) {
    HouseSecondaryButtonStyle::apply(*button);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  column().addLayout(buttons);
  QObject::connect(browse_, &QPushButton::clicked, this, [this] { model_->browse(); });
  QObject::connect(test_, &QPushButton::clicked, this, [this] { model_->sendTest(); });

  auto* hint = new QLabel(qtText(TerminalPaneModel::kHint));
  hint->setFont(House::system(11));
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::PlainText);
  hint->setContentsMargins(ring, 0, ring, 0);
  HouseInk::follow(*hint, &House::Surface::dim);
  column().addWidget(hint);

  // The status line stays below the scrolling column.
  statusLine_ = new PaneStatusLine(model_->status());
  addStatusLine(*statusLine_);

  stateObserver_ = model_->state().subscribe([this](const TerminalPaneModel::State& state) { present(state); });
}

TerminalPane::~TerminalPane() {
  // Closing the window moves the focus out of a row after the model is gone.
  for (TerminalRow* row : rows_) row->detach();
}

void TerminalPane::showEvent(QShowEvent* event) {
  SettingsPane::showEvent(event);
  model_->refresh();
}

void TerminalPane::present(const TerminalPaneModel::State& state) {
  const std::vector<TerminalPaneModel::Row> next = model_->rows();
  if (sameTerminals(rows_, next)) {
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setRow(next[i]);
  } else {
    // Later: the change may come from a click on one of these rows.
    // All go quiet before any hides: hiding the focused row hands the focus
    // to another, which must not report it back into this rebuild.
    for (TerminalRow* row : rows_) row->detach();
    for (TerminalRow* row : rows_) {
      row->hide();
      row->deleteLater();
    }
    rows_.clear();
    for (const TerminalPaneModel::Row& row : next) {
      const Terminal terminal = row.terminal;
      const std::string bundleId = terminal.bundleId;
      auto* widget = new TerminalRow(
          row, terminal.url && icon_ ? icon_(*terminal.url) : QIcon(),
          {.makeDefault = [this, terminal] { model_->makeDefault(terminal); },
           .remove = [this, terminal] { model_->remove(terminal); },
           .enter = [this, bundleId] { model_->enter(bundleId); },
           .leave = [this] { model_->leave(); },
           .focus = [this, bundleId] { model_->focus(bundleId); },
           .unfocus = [this] { model_->unfocus(); },
           .step = [this](int step) {
             if (const auto target = model_->neighbour(step)) focusRow(*target);
           }});
      list_->rows().addWidget(widget);
      rows_.push_back(widget);
    }
    list_->raiseEdge();
    // Rows made now join the end of the Tab chain; the list comes before the
    // buttons under it, as on screen.
    for (std::size_t i = 1; i < rows_.size(); ++i) QWidget::setTabOrder(rows_[i - 1], rows_[i]);
    if (!rows_.empty()) {
      QWidget::setTabOrder(rows_.back(), browse_);
      QWidget::setTabOrder(browse_, test_);
    }
  }
  // The focus follows the model where a row went from under it (the focused
  // one removed): the model names the row that takes its place.
  if (!state.focused.empty()) focusRow(state.focused);
  list_->setTargeted(state.dropTargeted);
  test_->setText(qtText(model_->testButtonTitle()));
  test_->setEnabled(model_->testButtonEnabled());
}

void TerminalPane::focusRow(const std::string& bundleId) {
  for (TerminalRow* row : rows_) {
    if (row->row().terminal.bundleId == bundleId && !row->hasFocus()) row->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace tavelin::app
