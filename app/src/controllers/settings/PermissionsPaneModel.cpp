#include "controllers/settings/PermissionsPaneModel.hpp"

namespace tavelin::app {

PermissionsPaneModel::PermissionsPaneModel(PermissionController& permissions, const Bundle& bundle)
    : permissions_(permissions), bundle_(bundle), state_(derive(permissions.granted().value())) {
  // The token is ours: once the model is gone, nothing is called.
  grantedObserver_ = permissions_.granted().subscribe([this](const PermissionSet&) { refresh(); });
}

std::string_view PermissionsPaneModel::title(Permission permission) {
  switch (permission) {
    case Permission::accessibility: return "Window control";
    case Permission::inputMonitoring: return "Global keys";
    case Permission::fullDiskAccess: return "File access";
  }
  return "";
}

std::string_view PermissionsPaneModel::explanation(Permission permission) {
  switch (permission) {
    case Permission::accessibility:
      return "Move and resize other applications' windows, and register hotkeys that fire while another app is in "
             "front.";
    case Permission::inputMonitoring:
      return "Receive the activation chord and global keys while another application has the keyboard.";
    case Permission::fullDiskAccess:
      return "Only needed if a command you bind reads somewhere the system protects — Desktop, Documents, Mail.";
  }
  return "";
}

PermissionsPaneModel::State PermissionsPaneModel::derive(const PermissionSet& granted) const {
  State state{};
  for (std::size_t i = 0; i < allPermissions.size(); ++i) {
    const Permission permission = allPermissions[i];
    const bool isGranted = granted.contains(permission);
    // Without Full Disk Access the application still works, so it reads as
    // switched off rather than blocked.
    const Status missing = permission == Permission::fullDiskAccess ? Status::off : Status::blocked;
    state.cards[i] = {permission, title(permission), isGranted ? Status::granted : missing, explanation(permission),
                      isGranted ? kOpen : kGrant};
  }
  if (!permissions_.isOperational()) state.copyAsking = CopyAsking{bundle_.path(), permissions_.otherInstall()};
  return state;
}

void PermissionsPaneModel::refresh() {
  State next = derive(permissions_.granted().value());
  if (next != state_.value()) state_.set(std::move(next));
}

void PermissionsPaneModel::press(Permission permission) {
  if (permissions_.granted().value().contains(permission)) return permissions_.openSettings(permission);
  permissions_.request(permission);
}

}  // namespace tavelin::app
