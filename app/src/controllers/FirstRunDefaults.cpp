/*
 * Builds first-start settings from the library's defaults by rewriting each sequence that opens a
 * known role application into one that opens the local application filling that role. A fixed role
 * table gives the plain description, and applicationRoles supplies the replacement entry id.
 * Sequences whose role nothing fills are dropped and named together in one log line.
 */
#include "controllers/FirstRunDefaults.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Log.hpp"

namespace tavelin::app {
namespace {

struct Role {
  std::string_view bundleId;  // as default_settings() names it
  std::string_view description;
};

constexpr std::array<Role, 6> roles{{
    {"com.apple.Safari", "Web browser"},
    {"com.apple.finder", "Files"},
    {"com.apple.mail", "Mail"},
    {"com.apple.TextEdit", "Text editor"},
    {"com.apple.calculator", "Calculator"},
    {"com.apple.Notes", "Notes"},
}};

const AppAction::Open* opened(const KeyAction& action) {
  const auto* app = std::get_if<KeyAction::App>(&action.value);
  return app == nullptr ? nullptr : std::get_if<AppAction::Open>(&app->action.value);
}

}  // namespace

std::string_view roleDescription(std::string_view bundleId) {
  // The search compares each role's bundleId by projection. An unknown id yields an empty view,
  // which firstRunDefaults reads as "not a role".
  const auto found = std::ranges::find(roles, bundleId, &Role::bundleId);
  return found == roles.end() ? std::string_view{} : found->description;
}

Settings firstRunDefaults(const ApplicationRoles& applicationRoles) {
  Settings settings = default_settings();
  std::vector<KeySequence> kept;
  std::string unfilled;
  for (KeySequence& sequence : settings.sequences) {
    const AppAction::Open* open = opened(sequence.action);
    const std::string_view description = open == nullptr ? std::string_view{} : roleDescription(open->identifier);
    if (description.empty()) {
      kept.push_back(std::move(sequence));
      continue;
    }
    auto entryId = applicationRoles.entryIdFilling(open->identifier);
    if (!entryId) {
      // Unfilled roles collect into one comma list, such as "Mail, Notes", which is logged once
      // after the loop.
      unfilled += (unfilled.empty() ? "" : ", ") + std::string(description);
      continue;
    }
    sequence.description = description;
    // The new action keeps the App/Open shape but carries the local entry id in place of the
    // portable one.
    sequence.action = KeyAction{KeyAction::App{AppAction{AppAction::Open{std::move(*entryId)}}}};
    kept.push_back(std::move(sequence));
  }
  settings.sequences = std::move(kept);
  if (!unfilled.empty()) {
    Log::info("The first defaults leave out what no application on this desktop does: " + unfilled + ".");
  }
  return settings;
}

}  // namespace tavelin::app
