#include "controllers/settings/WindowSizeText.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tavelin::app {

bool WindowSizeText::inRange(double side) {
  // 2^63 is exact as a double; every double below it truncates into int64.
  constexpr double limit = 9223372036854775808.0;
  return std::isfinite(side) && side > -limit && side < limit;
}

WindowSizeText::Reading WindowSizeText::read(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  // from_chars takes a minus but no plus; the sign is ours to read.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Only digits or a point may start the number: no second sign, and no
  // "inf" or "nan", which from_chars would take.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return {.value = std::nullopt, .refusal = Refusal::notANumber};
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return {.value = std::nullopt, .refusal = Refusal::outOfRange};
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    return {.value = std::nullopt, .refusal = Refusal::notANumber};
  }
  if (negative) value = -value;
  if (!inRange(value)) return {.value = std::nullopt, .refusal = Refusal::outOfRange};
  return {.value = value, .refusal = std::nullopt};
}

std::optional<std::string> WindowSizeText::show(double side) {
  if (!inRange(side)) return std::nullopt;
  return std::to_string(static_cast<std::int64_t>(side));
}

}  // namespace tavelin::app
