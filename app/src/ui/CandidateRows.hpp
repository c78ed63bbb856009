#pragma once

#include <QString>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tavelin/config.hpp>
#include <tavelin/resolver.hpp>

namespace tavelin::app {

// One reachable sequence as the list shows it.
struct CandidateRow {
  QString keys;  // what is still to be typed
  QString description;
  QString summary;  // the action in one line
  QString kind;     // the action's kind word
  bool operator==(const CandidateRow&) const = default;
};

// The rows of the typing window's list, made only when asked for: a key
// press over thousands of sequences costs the rows in view, not all of them.
// The texts of a sequence, once made, are kept for the next key and the next
// showing until the sequences change.
class CandidateRows {
 public:
  // `candidates` is held, not copied: a view of the session's list. `typed`
  // is what the rows' keys are shown without.
  void show(const Candidates& candidates, std::string_view typed);
  // Rows made elsewhere, shown as they are.
  void show(std::vector<CandidateRow> rows);
  // The sequences themselves changed: texts kept for them are stale.
  void forgetTexts();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CandidateRow& operator[](std::size_t index) const;
  const CandidateRow& at(std::size_t index) const;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CandidateRow;
    using difference_type = std::ptrdiff_t;
    using pointer = const CandidateRow*;
    using reference = const CandidateRow&;
    Iterator() = default;
    Iterator(const CandidateRows* rows, std::size_t index) : rows_(rows), index_(index) {}
    reference operator*() const { return (*rows_)[index_]; }
    pointer operator->() const { return &(*rows_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const CandidateRows* rows_ = nullptr;
    std::size_t index_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  struct Texts {
    QString description;
    QString summary;
    QString kind;
  };

  Candidates candidates_;
  std::size_t count_ = 0;
  std::string typed_;
  mutable std::unordered_map<std::size_t, CandidateRow> made_;  // by index, for the current list
  mutable std::unordered_map<std::string, Texts> texts_;        // by sequence id
};

}  // namespace tavelin::app
