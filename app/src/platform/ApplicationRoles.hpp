#pragma once

#include <optional>
#include <string>

namespace tavelin::app {

// Which of this desktop's applications does the job of an application the
// configuration names by another system's id (a browser, a file manager …).
class ApplicationRoles {
 public:
  virtual ~ApplicationRoles() = default;
  // The desktop entry id of the application that fills, here, the role of
  // `bundleId`; none when nothing installed does.
  virtual std::optional<std::string> entryIdFilling(const std::string& bundleId) const = 0;
};

}  // namespace tavelin::app
