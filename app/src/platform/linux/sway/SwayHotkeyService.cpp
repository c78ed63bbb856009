/*
 * Turns registered chords into sway bindsym commands on the session's connection, and turns sway's
 * binding events back into presses for the installed handler. registerHotkey records each binding
 * under its normalized chord as a weak entry, so the registration handed back is what keeps an
 * entry live. unregisterHotkey and unbindAll unbind chords, and reloaded binds the live ones again
 * after sway rereads its configuration. The constructor's callbacks check a weak copy of alive_,
 * so once this object is gone they do nothing.
 */
#include "platform/linux/sway/SwayHotkeyService.hpp"

#include <QJsonObject>

#include <charconv>
#include <vector>

#include "platform/linux/sway/SwayChords.hpp"
#include "platform/linux/sway/SwayJson.hpp"

namespace tavelin::app {
namespace {

// Every binding except the activation chord's runs "nop tavelin <signature> <id>"; for example,
// signature 7 and id 3 give "nop tavelin 7 3", and bindingRan parses exactly this shape back.
constexpr std::string_view kNopPrefix = "nop tavelin ";

// What sway's configuration says, as get_config gives it.
std::string configurationText(SwaySession& session) {
  const auto reply = session.request(SwayIpc::getConfig);
  if (!reply) return {};
  const auto document = swayJson(*reply);
  if (!document) return {};
  return document->object().value(QLatin1StringView("config")).toString().toStdString();
}

}  // namespace

struct SwayHotkeyService::Binding final : HotkeyRegistration {
  std::string chord;
  std::string command;
};

SwayHotkeyService::SwayHotkeyService(SwaySession& session, std::uint32_t activationId, std::string activationCommand)
    : session_(session), activationId_(activationId), activationCommand_(std::move(activationCommand)) {
  std::weak_ptr<bool> alive = alive_;
  session_.onBinding([this, alive](const std::string& command) {
    if (alive.lock()) bindingRan(command);
  });
  session_.onReload([this, alive] {
    if (alive.lock()) reloaded();
  });
}

SwayHotkeyService::~SwayHotkeyService() = default;

std::expected<void, HotkeyRefusal> SwayHotkeyService::installHandler(HotkeyHandler handler) {
  handler_ = std::move(handler);
  return {};
}

std::string SwayHotkeyService::commandFor(std::uint32_t signature, std::uint32_t id) const {
  if (id == activationId_) return activationCommand_;
  return std::string(kNopPrefix) + std::to_string(signature) + " " + std::to_string(id);
}

HotkeyRegisterResult SwayHotkeyService::registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                       std::uint32_t signature, std::uint32_t id) {
  const auto chord = SwayChords::chord(keyCode, modifiers);
  if (!chord) return std::unexpected(HotkeyRefusal::noSuchKey);
  const auto normalized = SwayChords::normalized(*chord).value_or(*chord);
  // A chord still held by a live registration is refused; an entry whose registration was dropped
  // is simply overwritten below.
  if (const auto held = bindings_.find(normalized); held != bindings_.end() && !held->second.expired()) {
    return std::unexpected(HotkeyRefusal::taken);
  }
  // A run-time binding would silently replace the user's own: theirs wins.
  if (SwayChords::configurationBinds(configurationText(session_), *chord)) {
    return std::unexpected(HotkeyRefusal::taken);
  }
  auto binding = std::make_shared<Binding>();
  binding->chord = *chord;
  binding->command = commandFor(signature, id);
  if (!session_.command("bindsym --no-warn " + binding->chord + " " + binding->command)) {
    return std::unexpected(HotkeyRefusal::failed);
  }
  bindings_[normalized] = binding;
  return binding;
}

void SwayHotkeyService::unregisterHotkey(const std::shared_ptr<HotkeyRegistration>& registration) {
  const auto binding = std::dynamic_pointer_cast<Binding>(registration);
  if (!binding) return;
  const auto normalized = SwayChords::normalized(binding->chord).value_or(binding->chord);
  const auto found = bindings_.find(normalized);
  // Only the binding the map holds for this chord is unbound, so an old registration of a chord
  // since registered again leaves the newer binding in place.
  if (found == bindings_.end() || found->second.lock() != binding) return;
  bindings_.erase(found);
  (void)session_.command("unbindsym " + binding->chord);
}

void SwayHotkeyService::unbindAll() {
  for (const auto& [normalized, weak] : bindings_) {
    if (const auto binding = weak.lock()) (void)session_.command("unbindsym " + binding->chord);
  }
  bindings_.clear();
}

void SwayHotkeyService::reloaded() {
  // Bindings whose registrations were dropped are not bound again; the reload has already removed
  // them from sway.
  std::erase_if(bindings_, [](const auto& entry) { return entry.second.expired(); });
  for (const auto& [normalized, weak] : bindings_) {
    const auto binding = weak.lock();
    (void)session_.command("bindsym --no-warn " + binding->chord + " " + binding->command);
  }
}

void SwayHotkeyService::bindingRan(const std::string& command) {
  // The activation chord runs its own command, which lacks the prefix, so its presses never reach
  // the handler here.
  if (!handler_ || !command.starts_with(kNopPrefix)) return;
  const std::string_view rest = std::string_view(command).substr(kNopPrefix.size());
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos) return;
  HotkeyPress press;
  const auto sig = std::from_chars(rest.data(), rest.data() + space, press.signature);
  const auto num = std::from_chars(rest.data() + space + 1, rest.data() + rest.size(), press.id);
  // A prefixed command whose numbers don't parse still reaches the handler, marked unreadable.
  if (sig.ec != std::errc{} || num.ec != std::errc{}) press.readable = false;
  (void)handler_(press);
}

}  // namespace tavelin::app
