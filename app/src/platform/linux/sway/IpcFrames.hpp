#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin::app {

// The framing of the i3 IPC protocol: the magic "i3-ipc", the payload's
// length and the message type (both 32-bit, in the host's order, which is
// little-endian everywhere sway runs), then the JSON payload.
struct IpcMessage {
  std::uint32_t type = 0;
  std::string payload;
  // Replies carry the request's type; events have the high bit set.
  bool isEvent() const { return (type & 0x80000000u) != 0; }
  bool operator==(const IpcMessage&) const = default;
};

// Bytes as they arrive, cut into whole messages: a read may end inside a
// message or hold several.
class IpcFrames {
 public:
  static constexpr std::string_view kMagic = "i3-ipc";
  static constexpr std::size_t kHeaderSize = 14;
  // A length beyond this is a stream out of step, not a message.
  static constexpr std::uint32_t kMaxPayload = 64u << 20;

  static std::string encode(std::uint32_t type, std::string_view payload);

  void append(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message, if one has arrived. A header without the magic or
  // with an absurd length breaks the stream for good.
  std::optional<IpcMessage> next();
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  bool broken_ = false;
};

}  // namespace tavelin::app
