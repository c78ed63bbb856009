#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tavelin/config.hpp>

namespace tavelin {

// What one keystroke did.
struct Resolution {
  struct Ignored {
    bool operator==(const Ignored&) const = default;
  };
  struct Pending {
    std::uint32_t candidates;
    bool operator==(const Pending&) const = default;
  };
  struct Fire {
    KeySequence sequence;
    bool operator==(const Fire&) const = default;
  };
  struct NoMatch {
    std::string typed;
    bool operator==(const NoMatch&) const = default;
  };

  std::variant<Ignored, Pending, Fire, NoMatch> value;

  bool operator==(const Resolution&) const = default;
};

// True when `key` is exactly one character a sequence may contain: the space,
// a letter or number of any script, or ASCII punctuation. Touches no state,
// takes no lock and allocates nothing.
bool accepts_key(std::string_view key) noexcept;

// The sequences a typed prefix still reaches, in stored order: a view into
// one shared, read-only list, so handing it on copies no sequence. Cheap to
// copy; what it shows never changes under it.
class Candidates {
 public:
  using List = std::vector<KeySequence>;
  using Indices = std::vector<std::uint32_t>;

  Candidates() = default;
  // All of `list`.
  explicit Candidates(std::shared_ptr<const List> list) : list_(std::move(list)) {}
  // The entries of `list` at `indices`, which ascend.
  Candidates(std::shared_ptr<const List> list, std::shared_ptr<const Indices> indices)
      : list_(std::move(list)), indices_(std::move(indices)) {}
  // A list of its own.
  Candidates(List sequences) : list_(std::make_shared<const List>(std::move(sequences))) {}

  std::size_t size() const noexcept { return indices_ ? indices_->size() : list_ ? list_->size() : 0; }
  bool empty() const noexcept { return size() == 0; }
  const KeySequence& operator[](std::size_t i) const { return (*list_)[indices_ ? (*indices_)[i] : i]; }
  const KeySequence& front() const { return (*this)[0]; }
  const KeySequence& back() const { return (*this)[size() - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = KeySequence;
    using difference_type = std::ptrdiff_t;
    using pointer = const KeySequence*;
    using reference = const KeySequence&;
    const_iterator() = default;
    const_iterator(const Candidates* owner, std::size_t at) : owner_(owner), at_(at) {}
    reference operator*() const { return (*owner_)[at_]; }
    pointer operator->() const { return &(*owner_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const Candidates* owner_ = nullptr;
    std::size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = KeySequence;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // The same sequences in the same order.
  bool operator==(const Candidates& other) const;
  friend bool operator==(const Candidates& a, const List& b) { return a == Candidates::over(b); }

 private:
  // A view of `list` that does not own it, for comparing.
  static Candidates over(const List& list) {
    return Candidates(std::shared_ptr<const List>(std::shared_ptr<const List>(), &list));
  }

  std::shared_ptr<const List> list_;
  std::shared_ptr<const Indices> indices_;  // none: the whole list
};

// Turns keystrokes into outcomes against the current sequences. Every
// operation may be called from any thread.
class Resolver {
 public:
  Resolver() = default;

  Resolution press(std::string_view key);
  std::string typed() const;
  void backspace();
  void reset();
  Candidates candidates() const;
  std::optional<std::string> remainder(const KeySequence& sequence) const;
  void set_sequences(std::vector<KeySequence> sequences);
  // Shares `sequences` rather than copying it; it must not change while held.
  void set_sequences(std::shared_ptr<const std::vector<KeySequence>> sequences);

 private:
  mutable std::shared_mutex lock_;
  std::shared_ptr<const std::vector<KeySequence>> sequences_ = std::make_shared<const std::vector<KeySequence>>();
  std::string typed_;
  // What each character of typed_ left reachable, as indices into
  // sequences_: the next key narrows the last of these rather than the
  // whole list, and Backspace goes back one.
  std::vector<std::shared_ptr<const Candidates::Indices>> narrowed_;
};

}  // namespace tavelin
