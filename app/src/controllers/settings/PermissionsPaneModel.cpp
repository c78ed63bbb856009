/*
 * Turns the permission controller's granted set into one card per entry of allPermissions, held in
 * a published State. The constructor derives the first state and subscribes to the granted set, so
 * each change re-derives the cards through refresh, which publishes only when they differ. press
 * asks the controller to check again and logs what it found.
 */
#include "controllers/settings/PermissionsPaneModel.hpp"

#include "runtime/Log.hpp"

namespace tavelin::app {

// permissions_ is declared before state_, so it is already bound when derive() builds the initial
// state.
PermissionsPaneModel::PermissionsPaneModel(PermissionController& permissions)
    : permissions_(permissions), state_(derive()) {
  // The token is ours: once the model is gone, nothing is called.
  grantedObserver_ = permissions_.granted().subscribe([this](const PermissionSet&) { refresh(); });
}

std::string_view PermissionsPaneModel::title(Permission permission) {
  switch (permission) {
    case Permission::globalKeys: return "Global keys";
    case Permission::windowControl: return "Window control";
  }
  // Reached only for a value outside the enum; such a card has no title.
  return "";
}

std::string_view PermissionsPaneModel::explanation(Permission permission) {
  switch (permission) {
    case Permission::globalKeys:
      return "Receive the activation chord and global keys while another application has the keyboard.";
    case Permission::windowControl:
      return "Move and resize other applications' windows, and bring an application's window to the front.";
  }
  return "";
}

PermissionsPaneModel::State PermissionsPaneModel::derive() const {
  State state{};
  const PermissionSet& granted = permissions_.granted().value();
  for (std::size_t i = 0; i < allPermissions.size(); ++i) {
    const Permission permission = allPermissions[i];
    const bool isGranted = granted.contains(permission);
    // Card i is allPermissions[i]; a permission not granted shows as blocked, with its Check again
    // button.
    state.cards[i] = {permission,         title(permission), isGranted ? Status::granted : Status::blocked,
                      explanation(permission), permissions_.detail(permission), !isGranted};
  }
  return state;
}

void PermissionsPaneModel::refresh() {
  State next = derive();
  if (next != state_.value()) state_.set(std::move(next));
}

// The answer goes to the log even when nothing changed: whoever pressed the
// button can read there what the desktop said.
void PermissionsPaneModel::press(Permission permission) {
  permissions_.refresh();
  const bool granted = permissions_.granted().value().contains(permission);
  Log::info(std::string(statusWord(granted ? Status::granted : Status::blocked)) + " · Checked again: " +
            std::string(title(permission)) + ". " + permissions_.detail(permission));
}

}  // namespace tavelin::app
