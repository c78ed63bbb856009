/*
 * Holds the catalogue of recognised terminals, each with a display name, id and driver, and
 * answers lookups against it. Ids match ignoring only ASCII case, and an id outside the catalogue
 * gets the ExecFlag driver.
 */
#include <tavelin/terminal.hpp>
#include <tavelin/text.hpp>

#include <algorithm>

namespace tavelin {
namespace {

constexpr std::string_view apple_terminal = "com.apple.Terminal";

}  // namespace

// Each call builds a fresh vector, so callers may modify or move from what they get.
std::vector<TerminalOption> terminal_options() {
  return {
      {"Apple Terminal", std::string(apple_terminal), TerminalDriver::AppleTerminal},
      {"Alacritty", "org.alacritty", TerminalDriver::Alacritty},
      {"Ghostty", "com.mitchellh.ghostty", TerminalDriver::ExecFlag},
      {"iTerm2", "com.googlecode.iterm2", TerminalDriver::ITerm},
      {"kitty", "net.kovidgoyal.kitty", TerminalDriver::Kitty},
      {"Rio", "com.raphaelamorim.rio", TerminalDriver::ExecFlag},
      {"WezTerm", "com.github.wez.wezterm", TerminalDriver::WezTerm},
  };
}

std::string fallback_terminal() { return std::string(apple_terminal); }

bool same_bundle_id(std::string_view a, std::string_view b) noexcept {
  // Only A to Z fold, as the system's application registry does; any other
  // byte, including non-ASCII letters, must match exactly.
  return text::equal_ignoring_ascii_case(a, b);
}

std::optional<TerminalOption> recognised_terminal(std::string_view bundle_id) {
  // The loop keeps the temporary vector alive, so the matching option can be moved out of it.
  for (auto& option : terminal_options()) {
    if (same_bundle_id(option.bundle_id, bundle_id)) return std::move(option);
  }
  return std::nullopt;
}

TerminalDriver terminal_driver(std::string_view bundle_id) {
  const auto option = recognised_terminal(bundle_id);
  // Any unrecognised id falls back to ExecFlag.
  return option ? option->driver : TerminalDriver::ExecFlag;
}

}  // namespace tavelin
