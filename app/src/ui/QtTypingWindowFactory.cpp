#include "ui/QtTypingWindowFactory.hpp"

#include "runtime/Core.hpp"
#include "ui/MainView.hpp"

namespace tavelin::app {

std::unique_ptr<TypingWindow> QtTypingWindowFactory::build(WindowSize contentSize, const TypingWindowStyle& style,
                                                           std::shared_ptr<SequenceSession> session,
                                                           TypingWindowEvents events) {
  auto* view = new MainView(session, core_, events.chooseViewType);
  auto window = std::make_unique<QtTypingWindow>(view, contentSize, style, std::move(events), desktop_);
  window->addActions(applicationActions_);
  // What the view shows changed: while hidden, the frame the next showing
  // starts with is drawn again. The window holds the subscriptions.
  QtTypingWindow* raw = window.get();
  window->setLook([view] { return view->look(); });
  window->keep(core_.published().subscribe([raw](const Settings&) { raw->scheduleFrame(); }));
  window->keep(session->published().subscribe([raw](const SequenceSession::State&) { raw->scheduleFrame(); }));
  return window;
}

}  // namespace tavelin::app
