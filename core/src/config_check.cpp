// Where the problems of a configuration file lie: the reader's refusal already
// names its line and column; a broken rule is placed at the binding or member
// it is about, found by a second, position-only pass over the text.

#include <tavelin/config.hpp>
#include <tavelin/store.hpp>

#include "json_stream.hpp"
#include "store_rules.hpp"

#include <rapidjson/reader.h>

#include <charconv>
#include <new>
#include <optional>
#include <vector>

namespace tavelin {
namespace {

using json::Position;

// Where each binding and each checked member begins ('{'), for a text the
// reader has accepted.
struct Places {
  std::optional<Position> activation_hotkey;
  std::optional<Position> main_window;
  std::vector<Position> sequences;
  std::vector<Position> global_keys;

  std::optional<Position> of(rules::Subject subject) const {
    const auto at = [&](const std::vector<Position>& list) -> std::optional<Position> {
      if (subject.index < list.size()) return list[subject.index];
      return std::nullopt;
    };
    switch (subject.member) {
      case rules::Subject::Member::activation_hotkey: return activation_hotkey;
      case rules::Subject::Member::main_window: return main_window;
      case rules::Subject::Member::sequences: return at(sequences);
      case rules::Subject::Member::global_keys: return at(global_keys);
    }
    return std::nullopt;
  }
};

class PlaceFinder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PlaceFinder> {
 public:
  explicit PlaceFinder(const json::CountingStream& stream) : stream_(stream) {}

  // In iterative parsing the start events come before the brace or bracket
  // is taken, so the stream stands on it.
  bool StartObject() {
    if (depth_ == 1 && key_ == "activation_hotkey") places_.activation_hotkey = stream_.position();
    if (depth_ == 1 && key_ == "main_window") places_.main_window = stream_.position();
    if (depth_ == 2 && list_ != nullptr) list_->push_back(stream_.position());
    ++depth_;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    --depth_;
    return true;
  }
  bool StartArray() {
    if (depth_ == 1 && key_ == "sequences") list_ = &places_.sequences;
    if (depth_ == 1 && key_ == "global_keys") list_ = &places_.global_keys;
    ++depth_;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    if (--depth_ == 1) list_ = nullptr;
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (depth_ == 1) key_.assign(text, length);
    return true;
  }

  Places take() { return std::move(places_); }

 private:
  const json::CountingStream& stream_;
  int depth_ = 0;
  std::string key_;
  std::vector<Position>* list_ = nullptr;
  Places places_;
};

Places find_places(std::string_view json) {
  json::CountingStream stream(json);
  PlaceFinder finder(stream);
  rapidjson::Reader reader;
  reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, finder);
  return finder.take();
}

// The reader ends each refusal with " at line L, column C".
FileProblem located_refusal(const std::string& refusal) {
  constexpr std::string_view at_line = " at line ";
  constexpr std::string_view at_column = ", column ";
  const std::size_t here = refusal.rfind(at_line);
  if (here == std::string::npos) return {0, 0, refusal};
  const std::size_t comma = refusal.find(at_column, here);
  if (comma == std::string::npos) return {0, 0, refusal};
  FileProblem problem{0, 0, refusal.substr(0, here)};
  const char* line_start = refusal.data() + here + at_line.size();
  const char* column_start = refusal.data() + comma + at_column.size();
  const char* end = refusal.data() + refusal.size();
  const auto line = std::from_chars(line_start, refusal.data() + comma, problem.line);
  const auto column = std::from_chars(column_start, end, problem.column);
  if (line.ec != std::errc{} || column.ec != std::errc{} || column.ptr != end) return {0, 0, refusal};
  return problem;
}

}  // namespace

std::vector<FileProblem> file_problems(std::string_view json, const ChordSpelling& spelling) {
  try {
    auto settings = settings_from_json(json);
    if (!settings) return {located_refusal(settings.error())};
    // Positions are counted as the reader counts them, without a byte order mark.
    if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
    std::vector<FileProblem> problems;
    std::optional<Places> places;
    json::Locator locator(json);
    rules::each_problem(*settings, spelling, [&](rules::Subject subject, CoreError error) {
      if (!places) places = find_places(json);
      const std::optional<Position> at = places->of(subject);
      const json::Place place = at ? locator.at(at->offset) : json::Place{0, 0};
      problems.push_back({place.line, place.column, std::move(error.message)});
    });
    return problems;
  } catch (const std::bad_alloc&) {
    return {{0, 0, "not enough memory to check the configuration"}};
  }
}

}  // namespace tavelin
