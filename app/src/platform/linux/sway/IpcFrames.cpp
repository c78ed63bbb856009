/*
 * Builds and splits i3 IPC frames. encode writes the magic, then the length and the type as 32-bit
 * words low byte first, then the payload. next peels one whole message at a time off the bytes
 * that append collects, and leaves a partial tail for later reads.
 */
#include "platform/linux/sway/IpcFrames.hpp"

#include <cstring>

namespace tavelin::app {
namespace {

void putWord(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t word(const std::string& in, std::size_t at) {
  std::uint32_t value = 0;
  // Reads the four bytes from `at` with the low byte first: 05 00 00 00 is 5.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::string IpcFrames::encode(std::uint32_t type, std::string_view payload) {
  std::string out(kMagic);
  putWord(out, static_cast<std::uint32_t>(payload.size()));
  putWord(out, type);
  out.append(payload);
  return out;
}

std::optional<IpcMessage> IpcFrames::next() {
  if (broken_ || buffer_.size() < kHeaderSize) return std::nullopt;
  if (std::string_view(buffer_).substr(0, kMagic.size()) != kMagic) {
    broken_ = true;
    return std::nullopt;
  }
  const std::uint32_t length = word(buffer_, kMagic.size());
  if (length > kMaxPayload) {
    broken_ = true;
    return std::nullopt;
  }
  // A payload that has not fully arrived waits, and the buffer stays untouched.
  if (buffer_.size() < kHeaderSize + length) return std::nullopt;
  IpcMessage message{word(buffer_, kMagic.size() + 4), buffer_.substr(kHeaderSize, length)};
  // Only this frame is dropped, so a second message from the same read is there for the next call.
  buffer_.erase(0, kHeaderSize + length);
  return message;
}

}  // namespace tavelin::app
