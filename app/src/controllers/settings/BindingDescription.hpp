#pragma once

#include <string>

#include "controllers/settings/ActionDraft.hpp"

namespace tavelin::app {

// The description of a binding in its editor, shared by the sequence and the
// global key editors.
class BindingDescription {
 public:
  // What the binding is saved with: the description trimmed of white space
  // and line breaks when that is not empty, otherwise the draft's
  // suggestion, otherwise empty.
  static std::string resolved(const std::string& description, const ActionDraft& draft,
                              const ActionDraft::DisplayName& displayName);

  // After the draft went from `before` to `after`: when its kind, window
  // action or application changed and the description is blank, the
  // suggestion fills it. A typed description is never replaced, nor a filled
  // one later, since it is no longer blank. True when it was filled.
  static bool adoptSuggestion(std::string& description, const ActionDraft& before, const ActionDraft& after,
                              const ActionDraft::DisplayName& displayName);
};

}  // namespace tavelin::app
