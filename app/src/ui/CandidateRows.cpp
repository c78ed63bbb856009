#include "ui/CandidateRows.hpp"

#include <stdexcept>

#include <tavelin/action.hpp>

#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

// Only what a line can show is converted: a description may be megabytes.
QString text(const std::string& utf8) { return TextBounds::head(utf8); }

}  // namespace

void CandidateRows::show(const Candidates& candidates, std::string_view typed) {
  candidates_ = candidates;
  typed_.assign(typed);
  made_.clear();
  count_ = candidates_.size();
}

void CandidateRows::show(std::vector<CandidateRow> rows) {
  candidates_ = {};
  typed_.clear();
  made_.clear();
  count_ = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) made_.emplace(i, std::move(rows[i]));
}

void CandidateRows::forgetTexts() {
  texts_.clear();
  // Rows made from candidates are made again; rows given stay.
  if (!candidates_.empty()) made_.clear();
}

const CandidateRow& CandidateRows::operator[](std::size_t index) const {
  if (auto found = made_.find(index); found != made_.end()) return found->second;
  const KeySequence& sequence = candidates_[index];
  auto [texts, fresh] = texts_.try_emplace(sequence.id);
  if (fresh) {
    texts->second = {text(sequence.description), text(action_summary(sequence.action)),
                     text(action_kind(sequence.action))};
  }
  // A sequence the typed text does not start is listed whole.
  const std::string_view keys(sequence.keys);
  const std::string_view remaining = keys.starts_with(typed_) ? keys.substr(typed_.size()) : keys;
  CandidateRow row{TextBounds::head(remaining), texts->second.description, texts->second.summary, texts->second.kind};
  return made_.emplace(index, std::move(row)).first->second;
}

const CandidateRow& CandidateRows::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("CandidateRows::at");
  return (*this)[index];
}

}  // namespace tavelin::app
