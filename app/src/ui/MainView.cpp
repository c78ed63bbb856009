#include "ui/MainView.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "runtime/Core.hpp"
#include "runtime/SequenceSession.hpp"
#include "ui/CandidateList.hpp"
#include "ui/MainFooter.hpp"
#include "ui/MainHeader.hpp"
#include "ui/OverlayScrollBar.hpp"
#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

// Only what a line can show is converted: a description may be megabytes.
QString text(const std::string& utf8) { return TextBounds::head(utf8); }

}  // namespace

MainView::MainView(std::shared_ptr<SequenceSession> session, Core& core, std::function<void(ViewType)> chooseViewType,
                   QWidget* parent)
    : QWidget(parent),
      session_(std::move(session)),
      core_(core),
      header_(new MainHeader(std::move(chooseViewType), this)),
      scroll_(new QScrollArea(this)),
      list_(new CandidateList),
      footer_(new MainFooter(this)) {
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(list_);
  new OverlayScrollBar(*scroll_);
  // The keys go to the session whatever has the focus; the focus rests on
  // the list, so a screen reader names what the window offers rather than
  // an unnamed scroll area.
  scroll_->setFocusPolicy(Qt::NoFocus);
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->setAccessibleName(QStringLiteral("Sequences"));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(header_);
  column->addWidget(scroll_, 1);
  column->addWidget(footer_);

  // Both deliver their current value at once, so the view starts drawn.
  sessionObserver_ = session_->published().subscribe([this](const SequenceSession::State&) { redraw(); });
  settingsObserver_ = core_.published().subscribe([this](const Settings&) {
    ++settingsRevision_;
    list_->forgetTexts();
    redraw();
  });
}

void MainView::redraw() {
  const SequenceSession::State& state = session_->state();
  const ViewType viewType = core_.settings().view_type;
  const QString empty = state.typed.empty() ? QStringLiteral("No sequences yet.")
                                            : QStringLiteral("Nothing starts with %1.").arg(text(state.typed));

  header_->setState(text(state.typed), viewType);
  // The rows are made when drawn, so only those in view cost anything.
  list_->setState(state.candidates, core_.resolver().typed(), viewType, empty);
  footer_->setState(state.status, text(state.message.value_or("")), static_cast<int>(state.candidates.size()));
}

}  // namespace tavelin::app

namespace tavelin::app {

std::string MainView::look() const {
  const SequenceSession::State& state = session_->state();
  std::string out = std::to_string(settingsRevision_) + '\n' + std::to_string(scroll_->verticalScrollBar()->value()) +
                    '\n' + std::to_string(static_cast<int>(state.status)) + '\n' + state.typed + '\n' +
                    (state.message ? "1" + *state.message : "0") + '\n' + std::to_string(state.candidates.size());
  // Other than while waiting (a fired sequence's rows stand a moment), the
  // ends of the list tell it apart.
  if (!state.candidates.empty()) out += '\n' + state.candidates.front().id + '\n' + state.candidates.back().id;
  return out;
}

}  // namespace tavelin::app
