/*
 * Settles a binding's description from what was typed and from the draft's suggestion, and fills a
 * blank description when the action turns into something new. Both functions take the same naming
 * function, so a suggestion names an application the way the list does.
 */
#include "controllers/settings/BindingDescription.hpp"

#include <tavelin/text.hpp>

namespace tavelin::app {

std::string BindingDescription::resolved(const std::string& description, const ActionDraft& draft,
                                         const ActionDraft::DisplayName& displayName) {
  const std::string_view trimmed = text::trim(description);
  // A description of spaces only counts as blank, so the suggestion is used in its place.
  if (!trimmed.empty()) return std::string(trimmed);
  return draft.suggestedDescription(displayName).value_or("");
}

bool BindingDescription::adoptSuggestion(std::string& description, const ActionDraft& before, const ActionDraft& after,
                                         const ActionDraft::DisplayName& displayName) {
  // Only these three fields count. A change to any other field of the draft leaves a blank
  // description blank.
  const bool moved = before.kind != after.kind || before.windowAction != after.windowAction ||
                     before.appIdentifier != after.appIdentifier;
  if (!moved || !text::trim(description).empty()) return false;
  auto suggestion = after.suggestedDescription(displayName);
  // A draft with no suggestion leaves the description blank and reports false.
  if (!suggestion) return false;
  description = std::move(*suggestion);
  return true;
}

}  // namespace tavelin::app
