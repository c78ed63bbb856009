#pragma once

// The input side of the configuration reader: a RapidJSON input stream over a
// string_view that knows the offset of the next character, from which a
// refusal works out the line and column it names.

#include <cstddef>
#include <string_view>

namespace tavelin::json {

// Where the reader stands, as a byte offset into the text. Lines and columns
// are worked out only for a place that is reported (see Locator): counting
// them for every character read costs a long file dearly.
struct Position {
  std::size_t offset = 0;
};

// A line and a column, both 1-based; a column counts characters, not bytes,
// and a line ends at "\n".
struct Place {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The places of offsets in `text`, walking on from the last one asked for
// when the next lies further on.
class Locator {
 public:
  explicit Locator(std::string_view text) noexcept : text_(text) {}

  Place at(std::size_t offset) noexcept {
    offset = offset < text_.size() ? offset : text_.size();
    if (offset < offset_) {
      offset_ = 0;
      place_ = {};
    }
    for (; offset_ < offset; ++offset_) {
      const char c = text_[offset_];
      if (c == '\n') {
        ++place_.line;
        place_.column = 1;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++place_.column;  // a UTF-8 continuation byte belongs to the character before it
      }
    }
    return place_;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  Place place_;
};

// The RapidJSON stream concept, read side. Not NUL-terminated: Peek() gives
// '\0' at the end, and Take() never moves past it.
class CountingStream {
 public:
  using Ch = char;

  explicit CountingStream(std::string_view text) noexcept : text_(text) {}

  Ch Peek() const noexcept { return at_end() ? '\0' : text_[here_.offset]; }

  Ch Take() noexcept {
    if (at_end()) return '\0';
    return text_[here_.offset++];
  }

  std::size_t Tell() const noexcept { return here_.offset; }

  // The write side exists only for in-situ parsing, which is never used.
  Ch* PutBegin() noexcept { return nullptr; }
  void Put(Ch) noexcept {}
  void Flush() noexcept {}
  std::size_t PutEnd(Ch*) noexcept { return 0; }

  bool at_end() const noexcept { return here_.offset >= text_.size(); }
  const Position& position() const noexcept { return here_; }
  std::string_view text() const noexcept { return text_; }

 private:
  std::string_view text_;
  Position here_;
};

}  // namespace tavelin::json
