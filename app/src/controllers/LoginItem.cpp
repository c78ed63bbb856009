/*
 * Reads and changes whether the application opens at login through a LoginService, and republishes
 * the system's answer when the workspace reports the application became active. `start` builds the
 * item in shared ownership, then hooks that reload to activation. `set` asks the service to
 * register or unregister, logs the outcome, and re-reads the status either way.
 */
#include "controllers/LoginItem.hpp"

#include "runtime/Log.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

std::shared_ptr<LoginItem> LoginItem::start(LoginService& service, Workspace& workspace) {
  auto item = std::make_shared<LoginItem>(Token{}, service);
  // The callback holds only a weak pointer, so the workspace does not keep the item alive, and
  // after the item is gone the callback does nothing.
  workspace.onDidBecomeActive([weak = item->weak_from_this()] {
    if (auto self = weak.lock()) self->reload();
  });
  return item;
}

LoginItem::LoginItem(Token, LoginService& service)
    : service_(service), enabled_(service.status() == LoginServiceStatus::enabled) {}

void LoginItem::reload() { enabled_.set(service_.status() == LoginServiceStatus::enabled); }

std::optional<std::string> LoginItem::set(bool on) {
  const auto done = on ? service_.registerLoginItem() : service_.unregisterLoginItem();
  const std::string word = on ? "on" : "off";
  std::optional<std::string> failure;
  if (done) {
    Log::info("open at login · " + word);
  } else {
    failure = done.error();
    Log::warn(std::string(statusWord(Status::failed)) + " · open at login could not be turned " + word + ": " +
              done.error());
  }
  reload();
  return failure;
}

}  // namespace tavelin::app
