/*
 * Drives the typing window's state from keystrokes. Each key goes to the core's resolver, and its
 * answer becomes one published State for the view. A hit fires the sequence's action through the
 * injected runner, aimed at the application that was in front. A miss or a failed action is shown
 * with a message and later cleared by a delayed reset on the main queue. The action's completion
 * and the delayed reset hold the session weakly, so a session dropped in the meantime is left
 * alone. The settings subscription refreshes the list only when the core's sequences revision
 * moves.
 */
#include "runtime/SequenceSession.hpp"

#include <utility>
#include <variant>

#include "runtime/Core.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {
namespace {

// Merges the lambdas below into one visitor for std::visit, one call operator per Resolution case.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

}  // namespace

SequenceSession::SequenceSession(Core& core, MainQueue& main, RunAction run, std::function<void()> beforeRun)
    : core_(core), main_(main), run_(std::move(run)), beforeRun_(std::move(beforeRun)) {}

std::shared_ptr<SequenceSession> SequenceSession::make(Core& core, MainQueue& main, RunAction run,
                                                       std::function<void()> beforeRun) {
  // Made shared before subscribing, because the owner-aware subscribe and weak_from_this both need
  // a shared owner.
  auto session = std::make_shared<SequenceSession>(core, main, std::move(run), std::move(beforeRun));
  // The current settings arrive at once, so the session starts from the
  // resolver's list.
  session->settingsObserver_ = core.published().subscribe<SequenceSession>(
      session, [](SequenceSession& self, const Settings&) { self.sequencesPublished(); });
  return session;
}

void SequenceSession::sequencesPublished() {
  // Other changes (a layout, a window size) leave the list and what is on
  // screen alone.
  if (observedRevision_ == core_.sequencesRevision()) return;
  // observedRevision_ starts empty, so the call made during subscribe always gets past the check
  // above and fills the list.
  observedRevision_ = core_.sequencesRevision();
  refresh();
}

// Keeps whatever message is on screen while the list changes underneath it.
void SequenceSession::refresh() { refreshWith(state().message); }

void SequenceSession::refreshWith(std::optional<std::string> message) {
  Resolver& resolver = core_.resolver();
  // The status always returns to waiting; typed and candidates are read back from the resolver,
  // not kept here.
  state_.set({resolver.typed(), resolver.candidates(), Status::waiting, std::move(message)});
}

// Releases any delayed reset held in clearWork_ before starting over.
void SequenceSession::reset() {
  clearWork_.reset();
  core_.resolver().reset();
  refreshWith(std::nullopt);
}

void SequenceSession::backspace() {
  clearWork_.reset();
  core_.resolver().backspace();
  refreshWith(std::nullopt);
}

void SequenceSession::press(std::string_view key) {
  Resolution resolution = core_.resolver().press(key);
  // A key the resolver ignores changes nothing: a miss on screen still clears
  // itself on time.
  if (std::holds_alternative<Resolution::Ignored>(resolution.value)) return;
  // Any key that counts drops the pending clear; of the cases below, only a miss schedules a new
  // one.
  clearWork_.reset();
  std::visit(Overloaded{
                 [](const Resolution::Ignored&) {},
                 [&](const Resolution::Pending&) { refreshWith(std::nullopt); },
                 [&](const Resolution::Fire& hit) {
                   // On a hit the candidates stay as they were and the input line empties.
                   State next = state();
                   next.typed.clear();
                   next.status = Status::ran;
                   next.message.reset();
                   state_.set(std::move(next));
                   // Published as ran before fire, so observers see the hit before beforeRun_ and
                   // the action start.
                   fire(hit.sequence);
                 },
                 [&](Resolution::NoMatch& miss) {
                   // The resolver keeps the text, so the next key extends it.
                   std::string message = "Nothing is bound to " + miss.typed + ".";
                   Log::info("unmatched " + miss.typed);
                   // Example: an unbound "gx" shows "gx", no candidates and "Nothing is bound to
                   // gx."; after kMissSeconds (0.6 s) reset clears both the resolver and the
                   // screen.
                   state_.set({std::move(miss.typed), {}, Status::unmatched, std::move(message)});
                   scheduleReset(kMissSeconds);
                 },
             },
             resolution.value);
}

void SequenceSession::fire(const KeySequence& sequence) {
  Log::info("fire " + sequence.keys + " · " + sequence.description);
  // Taken before beforeRun_ runs.
  RunningApplicationRef target = previousApp_;
  if (beforeRun_) beforeRun_();
  // Without a runner the state already says ran, but nothing is invoked and no completion arrives.
  if (!run_) return;
  std::weak_ptr<SequenceSession> weak = weak_from_this();
  run_(sequence.action, std::move(target), [weak](std::optional<ActionFailure> failure) {
    auto self = weak.lock();
    // Success leaves the ran state as it is; only a failure replaces the status and message,
    // keeping the typed text and the list.
    if (!self || !failure) return;
    State next = self->state();
    next.status = failure->status;
    next.message = std::move(failure->message);
    self->state_.set(std::move(next));
    // The failure stays for kFailureSeconds (4 s) before reset clears it.
    self->scheduleReset(kFailureSeconds);
  });
}

void SequenceSession::scheduleReset(double seconds) {
  clearWork_.reset();
  std::weak_ptr<SequenceSession> weak = weak_from_this();
  // Only one pending clear at a time: the new call replaces the one held in clearWork_.
  clearWork_ = main_.after(seconds, [weak] {
    if (auto self = weak.lock()) self->reset();
  });
}

}  // namespace tavelin::app
