#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelin::app {

// The typing window's width and height as the size fields show and read them.
class WindowSizeText {
 public:
  // Why a side does not read.
  enum class Refusal { notANumber, outOfRange };

  struct Reading {
    std::optional<double> value;
    std::optional<Refusal> refusal;
  };

  // The whole text must be one number: an optional sign, digits, an optional
  // point and exponent. Spaces, a unit or anything else make it unreadable,
  // and so do "inf" and "nan". A number that reads but is not finite, or lies
  // beyond a 64-bit integer, is out of range: no window has such a side, and
  // no whole number shows it.
  static Reading read(std::string_view text);

  // The side as a whole number, the fraction dropped ("600" for 600.7); none
  // for a value no 64-bit integer holds.
  static std::optional<std::string> show(double side);

 private:
  static bool inRange(double side);
};

}  // namespace tavelin::app
