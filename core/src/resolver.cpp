#include <tavelin/resolver.hpp>

#include <algorithm>
#include <limits>
#include <mutex>

#include "text.hpp"

namespace tavelin {

bool accepts_key(std::string_view key) noexcept {
  if (key.empty()) return false;
  std::size_t pos = 0;
  const auto c = text::decode(key, pos);
  return c && pos == key.size() && text::is_sequence_character(*c);
}

bool Candidates::operator==(const Candidates& other) const {
  if (list_ == other.list_ && indices_ == other.indices_) return true;
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

Resolution Resolver::press(std::string_view key) {
  // Keys the window passes on must not wait behind a writer.
  if (!accepts_key(key)) return {Resolution::Ignored{}};

  std::unique_lock guard(lock_);
  typed_ += key;
  const std::vector<KeySequence>& all = *sequences_;
  // What the text before this key reached holds everything the longer text
  // can reach, still in stored order.
  const Candidates::Indices* before = narrowed_.empty() ? nullptr : narrowed_.back().get();
  const std::size_t count = before ? before->size() : all.size();
  auto reachable = std::make_shared<Candidates::Indices>();
  for (std::size_t n = 0; n < count; ++n) {
    const auto index = before ? (*before)[n] : static_cast<std::uint32_t>(n);
    const KeySequence& sequence = all[index];
    if (sequence.keys == typed_) {
      // The first complete match in stored order wins, even over longer
      // sequences it is a prefix of.
      typed_.clear();
      narrowed_.clear();
      return {Resolution::Fire{sequence}};
    }
    if (sequence.keys.starts_with(typed_)) reachable->push_back(index);
  }
  const std::size_t found = reachable->size();
  narrowed_.push_back(std::move(reachable));
  if (found > 0) {
    const std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    return {Resolution::Pending{static_cast<std::uint32_t>(std::min(found, limit))}};
  }
  return {Resolution::NoMatch{typed_}};
}

std::string Resolver::typed() const {
  std::shared_lock guard(lock_);
  return typed_;
}

void Resolver::backspace() {
  std::unique_lock guard(lock_);
  typed_.resize(text::last_character_start(typed_));
  if (!narrowed_.empty()) narrowed_.pop_back();
}

void Resolver::reset() {
  std::unique_lock guard(lock_);
  typed_.clear();
  narrowed_.clear();
}

Candidates Resolver::candidates() const {
  std::shared_lock guard(lock_);
  // An empty buffer reaches everything.
  if (narrowed_.empty()) return Candidates(sequences_);
  return Candidates(sequences_, narrowed_.back());
}

std::optional<std::string> Resolver::remainder(const KeySequence& sequence) const {
  std::shared_lock guard(lock_);
  if (!sequence.keys.starts_with(typed_)) return std::nullopt;
  return sequence.keys.substr(typed_.size());
}

void Resolver::set_sequences(std::vector<KeySequence> sequences) {
  set_sequences(std::make_shared<const std::vector<KeySequence>>(std::move(sequences)));
}

void Resolver::set_sequences(std::shared_ptr<const std::vector<KeySequence>> sequences) {
  if (!sequences) sequences = std::make_shared<const std::vector<KeySequence>>();
  {
    std::unique_lock guard(lock_);
    sequences_.swap(sequences);
    // A half-typed prefix means nothing against a different set of bindings.
    typed_.clear();
    narrowed_.clear();
  }
  // The old list is freed here, after readers and typists are let go.
}

}  // namespace tavelin
