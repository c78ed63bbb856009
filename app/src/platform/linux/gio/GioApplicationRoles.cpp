#include "platform/linux/gio/GioApplicationRoles.hpp"

namespace tavelin::app {

std::optional<std::string> GioApplicationRoles::entryIdFilling(const std::string& bundleId) const {
  // A role filled by a bare program (the terminal) has no entry to name.
  auto resolved = resolveApplication(bundleId, desktop_);
  if (!resolved || !resolved->entry) return std::nullopt;
  return std::move(resolved->entry->id);
}

}  // namespace tavelin::app
