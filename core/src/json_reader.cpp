// Reads the configuration file with RapidJSON's SAX reader in iterative mode:
// nothing recurses, so neither deep nesting nor a long file can exhaust the
// stack. A handler state machine builds the Settings as the events arrive and
// refuses the whole file at the first problem, with the member or variant at
// fault and its line and column.

#include <tavelin/config.hpp>
#include <tavelin/text.hpp>

#include "json_stream.hpp"
#include "json_text.hpp"
#include "json_values.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <utility>

namespace tavelin {

namespace {

using json::as_double;
using json::as_u32;
using json::has_lone_surrogate;
using json::Position;
using json::quoted;
using json::shown;
using json::Type;
using json::Value;

// A refusal is kept as a message and a byte offset; it becomes a sentence with a line and column
// only once, in describe, when the read is over.
struct Failure {
  std::string what;
  Position at;
};

// Counts lines and columns over the whole text up to the offset and appends " at line L, column
// C", the ending that located_refusal in config_check.cpp parses back into numbers.
std::string describe(const Failure& failure, std::string_view text) {
  const json::Place place = json::Locator(text).at(failure.at.offset);
  return failure.what + " at line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

// The objects and arrays whose contents the reader knows.
enum class Context {
  Root,
  // Sequences, GlobalKeys, AddedTerminals and RemovedTerminals are arrays whose elements have no
  // keys; every other context is an object whose members are named below.
  Sequences,
  GlobalKeys,
  AddedTerminals,
  RemovedTerminals,
  Sequence,
  GlobalKey,
  Hotkey,
  MainWindow,
  SettingsWindow,
  Action,
  AppAction,
};

// Member indices of each object, in the order the names are listed below.
namespace root {
// Each enumerator is both an index into the names array after it and a bit position in
// Frame::seen, so the two lists must stay in the same order; no object has more members than an
// unsigned has bits.
enum : int {
  sequences,
  global_keys,
  activation_hotkey,
  main_window,
  settings_window,
  view_type,
  appearance,
  terminal,
  added_terminals,
  removed_terminals
};
constexpr std::string_view names[] = {
    "sequences", "global_keys", "activation_hotkey", "main_window",     "settings_window",
    "view_type", "appearance",  "terminal",          "added_terminals", "removed_terminals"};
}  // namespace root
namespace sequence {
enum : int { id, keys, description, action };
constexpr std::string_view names[] = {"id", "keys", "description", "action"};
}  // namespace sequence
namespace global_key {
enum : int { id, key_code, modifiers, description, action };
constexpr std::string_view names[] = {"id", "key_code", "modifiers", "description", "action"};
}  // namespace global_key
namespace hotkey {
enum : int { key_code, modifiers };
constexpr std::string_view names[] = {"key_code", "modifiers"};
}  // namespace hotkey
namespace size {
enum : int { width, height };
constexpr std::string_view names[] = {"width", "height"};
}  // namespace size
namespace action {
enum : int { kind, script, command, action };
constexpr std::string_view names[] = {"kind", "script", "command", "action"};
// The kinds get their own enumeration because "command" is already the member index in this
// namespace, hence command_kind.
enum : int { apple_script, command_kind, terminal_command, window, app };
constexpr std::string_view kinds[] = {"appleScript", "command", "terminalCommand", "window", "app"};
}  // namespace action
namespace app {
enum : int { kind, identifier };
constexpr std::string_view names[] = {"kind", "identifier"};
enum : int { toggle, open };
constexpr std::string_view kinds[] = {"toggle", "open"};
}  // namespace app

// The index found in these lists is cast to the setting's enum in variant, so each list must
// follow the order of that enum.
constexpr std::string_view view_types[] = {"compact", "grid", "list"};
constexpr std::string_view appearances[] = {"system", "dark", "light"};
// Looked up in build_action and cast to WindowAction by index, so the order must match that enum.
constexpr std::string_view window_actions[] = {"moveLeft",         "moveRight",          "moveTop",
                                               "moveBottom",       "centerHorizontally", "toggleMaximize",
                                               "moveToNextDisplay"};

// Array contexts have no members and get an empty span; the two window sizes share the width and
// height names.
std::span<const std::string_view> member_names(Context context) {
  switch (context) {
    case Context::Root: return root::names;
    case Context::Sequence: return sequence::names;
    case Context::GlobalKey: return global_key::names;
    case Context::Hotkey: return hotkey::names;
    case Context::MainWindow:
    case Context::SettingsWindow: return size::names;
    case Context::Action: return action::names;
    case Context::AppAction: return app::names;
    default: return {};
  }
}

// Only called for the four array contexts, so the default stands for RemovedTerminals.
std::string_view array_name(Context context) {
  switch (context) {
    case Context::Sequences: return "sequences";
    case Context::GlobalKeys: return "global_keys";
    case Context::AddedTerminals: return "added_terminals";
    default: return "removed_terminals";
  }
}

// A linear search over at most ten names; -1 marks a name the object does not know, which key then
// skips.
int index_of(std::span<const std::string_view> names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// "a", "b" or "c"
std::string alternatives(std::span<const std::string_view> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Every name but the first is preceded by ", ", except the last, which gets " or ": three
    // names give "a", "b" or "c", two give "a" or "b", one gives just itself.
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += quoted(names[i]);
  }
  return out;
}

// The fragment every message appends to name the member at fault, as in " for \"terminal\"".
std::string for_member(std::string_view name) { return " for \"" + std::string(name) + '"'; }

std::string missing(std::string_view name) { return "missing field \"" + std::string(name) + '"'; }

// A member value kept until its object ends, when "kind" says what it must be.
struct Held {
  // Where the value starts, so a check made at the object's end can still point at the value
  // itself.
  Position at;
  bool is_string = false;
  std::string text;                                      // the string, when it is one
  std::string shown;                                     // how the value is named in a message
  // Set only when "action" was an object: it holds the AppAction built from it or the first
  // problem noted inside it; left empty, it tells build_action the value was not an object.
  std::optional<std::expected<AppAction, Failure>> app;  // given as an object
};

// kind stays -1 until "kind" is read; script, command and action are kept whatever the kind,
// because "kind" may come after them, and are judged in build_action when the object closes.
struct ActionDraft {
  int kind = -1;
  Held script, command, action;
};

struct AppDraft {
  int kind = -1;
  Held identifier;
  // Only the first problem inside the object is kept; it is reported only if the action turns out
  // to be of kind "app".
  std::optional<Failure> failure;
};

struct Frame {
  // pending is none when no key awaits its value (and always in arrays), skip when the awaited
  // value belongs to an unknown or duplicate member.
  static constexpr int none = -1;
  static constexpr int skip = -2;

  Context context = Context::Root;
  int pending = none;  // the member whose value comes next, or skip for an unknown one
  // Bit i is set when member i is read; key uses it to refuse duplicates and close to find missing
  // members.
  unsigned seen = 0;   // one bit per member already given
};

// Builds Settings from RapidJSON's events with a stack of frames, one per known open object or
// array, and a counter for containers being skipped. Keys set a frame's pending member; values are
// checked and stored at once, or held in a draft when their meaning waits on a "kind" given later.
// close checks required members, finishes drafts and moves finished sequences and global keys into
// the settings. Returning false from any event stops the parse, with the reason in failure_.
class Handler {
 public:
  explicit Handler(const json::CountingStream& stream) : stream_(stream) {}

  // RapidJSON's events. The iterative reader calls StartObject/StartArray and
  // EndObject/EndArray with the stream on the bracket itself; every other
  // event comes after its token is consumed.
  bool Null() { return scalar(Type::Null, "null"); }
  bool Bool(bool b) { return scalar(Type::Boolean, b ? "true" : "false"); }
  // Numbers arrive as their own text, so as_u32 and as_double decide the range and messages can
  // repeat the number as written.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return scalar(Type::Number, {s, n}); }
  // begin runs first so token_start reads from the position before this token; a lone surrogate is
  // refused even in a skipped member, since this check comes before value looks at the skip
  // counter.
  bool String(const char* s, rapidjson::SizeType n, bool) {
    begin();
    if (has_lone_surrogate({s, n})) return refuse({"unpaired surrogate escape in string", token_start()});
    return value({Type::String, {s, n}, token_start()});
  }
  bool StartObject() { return container(Type::Object); }
  bool StartArray() { return container(Type::Array); }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    begin();
    return key({s, n});
  }
  // Both kinds of close go to one routine, which tells them apart by the frame's context.
  bool EndObject(rapidjson::SizeType) {
    begin();
    return close();
  }
  bool EndArray(rapidjson::SizeType) {
    begin();
    return close();
  }
  // Numbers come as raw text (kParseNumbersAsStringsFlag); these never fire.
  bool Int(int) { return unexpected_event(); }
  bool Uint(unsigned) { return unexpected_event(); }
  bool Int64(std::int64_t) { return unexpected_event(); }
  bool Uint64(std::uint64_t) { return unexpected_event(); }
  bool Double(double) { return unexpected_event(); }

  // Set only when the handler stopped the parse; read_settings uses it to tell the handler's
  // refusals from RapidJSON's syntax errors.
  const std::optional<Failure>& failure() const { return failure_; }
  Settings take_settings() {
    // The lists grew by doubling while read; the configuration lives as long
    // as the program, so it keeps no room it will not use.
    settings_.sequences.shrink_to_fit();
    settings_.global_keys.shrink_to_fit();
    return std::move(settings_);
  }

  // RapidJSON's own refusal as a sentence.
  std::string syntax_error(rapidjson::ParseErrorCode code, std::size_t offset) const {
    const std::string_view text = stream_.text();
    const Position at{offset};
    const bool in_text = offset < text.size();
    std::string what;
    // in_text guards the index: an error offset may lie at the end of the text.
    if (in_text && text[offset] == '\0') {
      what = "unexpected NUL byte";
    } else if (code == rapidjson::kParseErrorStringEscapeInvalid && in_text &&
               static_cast<unsigned char>(text[offset]) < 0x20) {
      what = "unescaped control character in string";
    } else if (code == rapidjson::kParseErrorNumberMissFraction) {
      what = "missing digits after the decimal point";
    } else if (code == rapidjson::kParseErrorNumberMissExponent) {
      what = "missing digits in the exponent";
    } else {
      // The library's English message is adapted to the other messages: a trailing full stop is
      // dropped and a leading capital lowered, so "Xyz abc." becomes "xyz abc".
      what = rapidjson::GetParseError_En(code);
      if (!what.empty() && what.back() == '.') what.pop_back();
      if (!what.empty() && what.front() >= 'A' && what.front() <= 'Z')
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
    }
    // A broken value is attributed to the member it was meant for.
    const bool value_error = code == rapidjson::kParseErrorValueInvalid ||
                             (code >= rapidjson::kParseErrorStringUnicodeEscapeInvalidHex &&
                              code <= rapidjson::kParseErrorNumberMissExponent);
    // Only a known member awaiting its value gets named; in arrays pending stays none, and in
    // skipped values the frames do not describe where the reader is.
    if (value_error && skip_ == 0 && depth_ > 0 && frames_[depth_ - 1].pending >= 0) {
      const Frame& f = frames_[depth_ - 1];
      what += for_member(member_names(f.context)[static_cast<std::size_t>(f.pending)]);
    }
    return describe({what, at}, text);
  }

 private:
  // Each event notes where the stream stood, so a value's start can be found
  // by stepping over the separators that followed the previous event.
  void begin() {
    // Shifts the window: from_ becomes the previous event's position, prev_ the current one.
    from_ = prev_;
    prev_ = stream_.position();
  }

  // Steps from the previous event's position over white space and punctuation to the first byte of
  // the current token. After a key event the stream stands past the key's closing quote, so in
  // "id": "x" the step skips ':' and the space and lands on the opening quote of "x"; after a
  // StartArray event it stands on '[', which is skipped too.
  Position token_start() const {
    const std::string_view text = stream_.text();
    Position p = from_;
    while (p.offset < text.size() && std::strchr(" \t\r\n,:{[}]", text[p.offset]) != nullptr) {
      ++p.offset;
    }
    return p;
  }

  // Null only before the root object has been opened.
  Frame* top() { return depth_ > 0 ? &frames_[depth_ - 1] : nullptr; }

  // The known structure is at most five levels deep; anything deeper is in an
  // unknown member and skipped with a counter, or is refused as the wrong type.
  bool push(Context context) {
    // The deepest known chain is Root, Sequences, Sequence, Action, AppAction: five frames in an
    // array of six.
    frames_[depth_++] = Frame{context};
    return true;
  }

  // Returning false makes RapidJSON stop at once; failure_ keeps the reason for read_settings.
  bool refuse(Failure failure) {
    failure_ = std::move(failure);
    return false;
  }

  // Inside an AppAction object a problem is only noted: that object matters
  // only when the enclosing action's "kind", which may come later, is "app".
  bool fail(Failure failure) {
    // Returning true lets the parse go on; only the first problem of the object is kept.
    if (depth_ > 0 && frames_[depth_ - 1].context == Context::AppAction) {
      if (!app_.failure) app_.failure = std::move(failure);
      return true;
    }
    return refuse(std::move(failure));
  }

  // Fires only if the flags lose kParseNumbersAsStringsFlag, since numbers otherwise come through
  // RawNumber.
  bool unexpected_event() { return refuse({"unexpected number event", stream_.position()}); }

  bool scalar(Type type, std::string_view text) {
    begin();
    return value({type, text, token_start()});
  }

  // The iterative reader raises a start event with the stream on the bracket, so the value starts
  // exactly at prev_ and needs no stepping.
  bool container(Type type) {
    begin();
    return value({type, {}, prev_});
  }

  // A value of the wrong type; a container is then skipped whole if reading
  // goes on.
  bool mismatch(const Value& v, std::string_view expected, const std::string& where) {
    if (!fail({"invalid type: " + shown(v) + ", expected " + std::string(expected) + where, v.at}))
      return false;
    if (is_container(v)) skip_ = 1;
    return true;
  }

  bool unknown_variant(const Value& v, std::string_view member, std::span<const std::string_view> names) {
    return fail(
        {"unknown variant " + quoted(v.text) + for_member(member) + " (expected " + alternatives(names) + ")",
         v.at});
  }

  // Keeps what a later check needs; a container's contents are not needed, only how it is named in
  // a message, so it is skipped.
  Held hold(const Value& v) {
    Held h;
    h.at = v.at;
    h.shown = shown(v);
    if (v.type == Type::String) {
      h.is_string = true;
      h.text = v.text;
    } else if (is_container(v)) {
      skip_ = 1;
    }
    return h;
  }

  // pending is set to skip before the lookup, so the value of an unknown member, or of a duplicate
  // noted inside an AppAction, is ignored.
  bool key(std::string_view name) {
    if (has_lone_surrogate(name)) return refuse({"unpaired surrogate escape in member name", token_start()});
    if (skip_ > 0) return true;
    Frame& f = *top();
    f.pending = Frame::skip;
    const int i = index_of(member_names(f.context), name);
    if (i < 0) return true;
    const unsigned bit = 1u << i;
    if (f.seen & bit) return fail({"duplicate field " + quoted(name), token_start()});
    f.seen |= bit;
    f.pending = i;
    return true;
  }

  // While skipping, each container opened raises the counter and close lowers it: skipping
  // {"a":[1]} goes 1 at the brace, 2 at '[', back to 1 at ']' and 0 at the closing brace.
  bool value(const Value& v) {
    if (skip_ > 0) {
      if (is_container(v)) ++skip_;
      return true;
    }
    Frame* f = top();
    // The first value of the text must be the root object.
    if (f == nullptr) {
      if (v.type != Type::Object)
        return refuse({"invalid type: " + shown(v) + ", expected an object holding the configuration", v.at});
      return push(Context::Root);
    }
    switch (f->context) {
      // Array elements have no keys; each element object starts a fresh draft that close moves
      // into the settings when complete.
      case Context::Sequences:
      case Context::GlobalKeys: {
        const std::string where = " for an element of \"" + std::string(array_name(f->context)) + '"';
        if (v.type != Type::Object) return mismatch(v, "an object", where);
        if (f->context == Context::Sequences) {
          sequence_ = {};
          return push(Context::Sequence);
        }
        global_key_ = {};
        return push(Context::GlobalKey);
      }
      case Context::AddedTerminals:
      case Context::RemovedTerminals: {
        if (v.type != Type::String)
          return mismatch(v, "a string", " for an element of \"" + std::string(array_name(f->context)) + '"');
        auto& list =
            f->context == Context::AddedTerminals ? settings_.added_terminals : settings_.removed_terminals;
        list.emplace_back(v.text);
        return true;
      }
      default: break;
    }
    // Clearing pending means the next value in this object needs a key of its own.
    const int member = std::exchange(f->pending, Frame::none);
    if (member == Frame::skip) {
      if (is_container(v)) skip_ = 1;
      return true;
    }
    const std::string_view name = member_names(f->context)[static_cast<std::size_t>(member)];
    switch (f->context) {
      case Context::Root: return root_member(member, name, v);
      case Context::Sequence: return sequence_member(member, name, v);
      case Context::GlobalKey: return global_key_member(member, name, v);
      // A hotkey frame has only two members, so anything not key_code is modifiers.
      case Context::Hotkey:
        return u32(v, name,
                   member == hotkey::key_code ? settings_.activation_hotkey.key_code
                                              : settings_.activation_hotkey.modifiers);
      case Context::MainWindow:
      case Context::SettingsWindow: {
        auto& window = f->context == Context::MainWindow ? settings_.main_window : settings_.settings_window;
        return number(v, name, member == size::width ? window.width : window.height);
      }
      case Context::Action: return action_member(member, name, v);
      case Context::AppAction: return app_member(member, name, v);
      default: return true;
    }
  }

  bool string(const Value& v, std::string_view name, std::string& out) {
    if (v.type != Type::String) return mismatch(v, "a string", for_member(name));
    out.assign(v.text);
    return true;
  }

  // The type is checked first, then the text: a number as_u32 does not accept gets "invalid value"
  // rather than "invalid type".
  bool u32(const Value& v, std::string_view name, std::uint32_t& out) {
    constexpr std::string_view expected = "an unsigned 32-bit integer";
    if (v.type != Type::Number) return mismatch(v, expected, for_member(name));
    const auto n = as_u32(v.text);
    if (!n)
      return fail(
          {"invalid value: " + shown(v) + ", expected " + std::string(expected) + for_member(name), v.at});
    out = *n;
    return true;
  }

  // The same two checks as u32, with as_double deciding whether the number fits a double.
  bool number(const Value& v, std::string_view name, double& out) {
    if (v.type != Type::Number) return mismatch(v, "a number", for_member(name));
    const auto d = as_double(v.text);
    if (!d)
      return fail({"invalid value: " + shown(v) + ", expected a number within the range of a 64-bit float" +
                       for_member(name),
                   v.at});
    out = *d;
    return true;
  }

  // The index of the name within names is cast to Enum, so names must list the variants in the
  // enum's order.
  template <class Enum>
  bool variant(const Value& v, std::string_view name, std::span<const std::string_view> names, Enum& out) {
    if (v.type != Type::String) return mismatch(v, "a string", for_member(name));
    const int i = index_of(names, v.text);
    if (i < 0) return unknown_variant(v, name, names);
    out = static_cast<Enum>(i);
    return true;
  }

  // A match opens a frame whose members or elements the following events fill.
  bool array_or_object(const Value& v, std::string_view name, Type type, Context context) {
    if (v.type != type) return mismatch(v, type == Type::Array ? "an array" : "an object", for_member(name));
    return push(context);
  }

  // member is always a valid root index, so the default stands for removed_terminals.
  bool root_member(int member, std::string_view name, const Value& v) {
    switch (member) {
      case root::sequences: return array_or_object(v, name, Type::Array, Context::Sequences);
      case root::global_keys: return array_or_object(v, name, Type::Array, Context::GlobalKeys);
      case root::activation_hotkey: return array_or_object(v, name, Type::Object, Context::Hotkey);
      case root::main_window: return array_or_object(v, name, Type::Object, Context::MainWindow);
      case root::settings_window: return array_or_object(v, name, Type::Object, Context::SettingsWindow);
      case root::view_type: return variant(v, name, view_types, settings_.view_type);
      case root::appearance: return variant(v, name, appearances, settings_.appearance);
      case root::terminal: return string(v, name, settings_.terminal);
      case root::added_terminals: return array_or_object(v, name, Type::Array, Context::AddedTerminals);
      default: return array_or_object(v, name, Type::Array, Context::RemovedTerminals);
    }
  }

  // Sequences and global keys share one action draft, since only one action object can be open at
  // a time.
  bool start_action(const Value& v, std::string_view name) {
    if (v.type != Type::Object) return mismatch(v, "an object", for_member(name));
    action_ = {};
    return push(Context::Action);
  }

  bool sequence_member(int member, std::string_view name, const Value& v) {
    switch (member) {
      case sequence::id: return string(v, name, sequence_.id);
      case sequence::keys: return string(v, name, sequence_.keys);
      case sequence::description: return string(v, name, sequence_.description);
      default: return start_action(v, name);
    }
  }

  bool global_key_member(int member, std::string_view name, const Value& v) {
    switch (member) {
      case global_key::id: return string(v, name, global_key_.id);
      case global_key::key_code: return u32(v, name, global_key_.key_code);
      case global_key::modifiers: return u32(v, name, global_key_.modifiers);
      case global_key::description: return string(v, name, global_key_.description);
      default: return start_action(v, name);
    }
  }

  // script, command and a non-object action are held, not checked, because "kind" may come after
  // them.
  bool action_member(int member, std::string_view name, const Value& v) {
    switch (member) {
      case action::kind: return variant(v, name, action::kinds, action_.kind);
      case action::script: action_.script = hold(v); return true;
      case action::command: action_.command = hold(v); return true;
      default:
        // An object is read as an AppAction at once, since its contents would otherwise be lost;
        // build_action uses the result only for kind "app".
        if (v.type != Type::Object) {
          action_.action = hold(v);
          return true;
        }
        // Read as an AppAction for now; whether it is one depends on "kind".
        action_.action = Held{};
        action_.action.at = v.at;
        action_.action.shown = shown(v);
        app_ = {};
        return push(Context::AppAction);
    }
  }

  // The identifier is held because "kind", which may come later, decides whether it is needed.
  bool app_member(int member, std::string_view name, const Value& v) {
    if (member == app::kind) return variant(v, name, app::kinds, app_.kind);
    app_.identifier = hold(v);
    return true;
  }

  // Closing brackets of skipped containers only lower the counter. The frame is copied before
  // popping, and at is the closing bracket, so a missing member is reported where its object ends.
  bool close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    const Frame f = frames_[--depth_];
    const Position at = prev_;
    const auto require = [&](std::initializer_list<int> members) -> bool {
      for (const int m : members) {
        if (!(f.seen & (1u << m)))
          return refuse({missing(member_names(f.context)[static_cast<std::size_t>(m)]), at});
      }
      return true;
    };
    switch (f.context) {
      case Context::Root:
        // added_terminals, removed_terminals and appearance may be left out; everything else must
        // be given.
        return require({root::sequences, root::global_keys, root::activation_hotkey, root::main_window,
                        root::settings_window, root::view_type, root::terminal});
      case Context::Sequence:
        // A sequence joins the settings only when complete, so a refused one never appears in
        // them.
        if (!require({sequence::id, sequence::keys, sequence::description, sequence::action})) return false;
        settings_.sequences.push_back(std::move(sequence_));
        return true;
      case Context::GlobalKey:
        if (!require({global_key::id, global_key::key_code, global_key::modifiers, global_key::description,
                      global_key::action}))
          return false;
        settings_.global_keys.push_back(std::move(global_key_));
        return true;
      case Context::Hotkey: return require({hotkey::key_code, hotkey::modifiers});
      case Context::MainWindow:
      case Context::SettingsWindow: return require({size::width, size::height});
      // After the pop the top frame is the Sequence or GlobalKey that opened this action, since
      // start_action is only called from those two.
      case Context::Action: {
        auto built = build_action(f.seen, at);
        if (!built) return refuse(std::move(built.error()));
        (frames_[depth_ - 1].context == Context::Sequence ? sequence_.action : global_key_.action) =
            std::move(*built);
        return true;
      }
      // The result, good or failed, is stored for build_action, which judges it only if the
      // action's kind is "app".
      case Context::AppAction: action_.action.app = build_app(f.seen, at); return true;
      default: return true;
    }
  }

  // Passes a failure through, or wraps the text in the KeyAction variant named by the template
  // argument.
  template <class Variant>
  static std::expected<KeyAction, Failure> with_text(std::expected<std::string, Failure> text) {
    if (!text) return std::unexpected(std::move(text.error()));
    return KeyAction{Variant{std::move(*text)}};
  }

  // A missing member is reported at the object's end, a wrong type at the value itself; on success
  // the held text is moved out.
  static std::expected<std::string, Failure> need_string(unsigned seen, int member, Held& held,
                                                         std::string_view name, Position end) {
    if (!(seen & (1u << member))) return std::unexpected(Failure{missing(name), end});
    if (!held.is_string) {
      return std::unexpected(
          Failure{"invalid type: " + held.shown + ", expected a string" + for_member(name), held.at});
    }
    return std::move(held.text);
  }

  // A problem noted inside the object comes first, then a missing "kind"; "toggle" needs no
  // identifier, while "open" needs a string one.
  std::expected<AppAction, Failure> build_app(unsigned seen, Position end) {
    if (app_.failure) return std::unexpected(std::move(*app_.failure));
    if (!(seen & (1u << app::kind))) return std::unexpected(Failure{missing("kind"), end});
    if (app_.kind == app::toggle) return AppAction{AppAction::Toggle{}};
    auto identifier = need_string(seen, app::identifier, app_.identifier, "identifier", end);
    if (!identifier) return std::unexpected(std::move(identifier.error()));
    return AppAction{AppAction::Open{std::move(*identifier)}};
  }

  // {"kind": "command", "command": "ls"} passes the kind check and the switch and gives
  // KeyAction::Command holding "ls"; "terminalCommand" reads the same member, "command".
  std::expected<KeyAction, Failure> build_action(unsigned seen, Position end) {
    if (!(seen & (1u << action::kind))) return std::unexpected(Failure{missing("kind"), end});
    const auto text = [&](int member, Held& held, std::string_view name) {
      return need_string(seen, member, held, name, end);
    };
    switch (action_.kind) {
      case action::apple_script:
        return with_text<KeyAction::AppleScript>(text(action::script, action_.script, "script"));
      case action::command_kind:
        return with_text<KeyAction::Command>(text(action::command, action_.command, "command"));
      case action::terminal_command:
        return with_text<KeyAction::TerminalCommand>(text(action::command, action_.command, "command"));
      default: break;
    }
    Held& held = action_.action;
    // What is left is "window" and "app", both of which need "action".
    if (!(seen & (1u << action::action))) return std::unexpected(Failure{missing("action"), end});
    if (action_.kind == action::window) {
      if (!held.is_string) {
        return std::unexpected(
            Failure{"invalid type: " + held.shown + ", expected a string" + for_member("action"), held.at});
      }
      const int i = index_of(window_actions, held.text);
      if (i < 0) {
        return std::unexpected(Failure{"unknown variant " + quoted(held.text) + for_member("action") +
                                           " (expected " + alternatives(window_actions) + ")",
                                       held.at});
      }
      return KeyAction{KeyAction::Window{static_cast<WindowAction>(i)}};
    }
    // An empty app means "action" was not an object, so it could not be read as an AppAction.
    if (!held.app) {
      return std::unexpected(
          Failure{"invalid type: " + held.shown + ", expected an object" + for_member("action"), held.at});
    }
    if (!*held.app) return std::unexpected(std::move(held.app->error()));
    return KeyAction{KeyAction::App{std::move(**held.app)}};
  }

  const json::CountingStream& stream_;
  Position prev_;  // where the stream stood at the latest event
  Position from_;  // where it stood at the one before
  // One frame per open known container.
  std::array<Frame, 6> frames_{};
  std::size_t depth_ = 0;
  // 0 when nothing is skipped; otherwise the number of containers still open inside the skipped
  // value.
  std::size_t skip_ = 0;  // depth inside a value that is being skipped
  std::optional<Failure> failure_;

  Settings settings_;
  // The drafts are filled while their object is open and moved out when it closes.
  KeySequence sequence_;
  GlobalKey global_key_;
  ActionDraft action_;
  AppDraft app_;
};

// The flags are a template argument because RapidJSON takes them at compile time;
// settings_from_json instantiates this twice.
template <unsigned Flags>
std::expected<Settings, std::string> read_settings(std::string_view json) {
  try {
    json::CountingStream stream(json);
    Handler handler(stream);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<Flags>(stream, handler);
    // When the handler stopped the parse, RapidJSON reports only that it was stopped, so the
    // handler's own reason is used.
    if (result.IsError()) {
      if (handler.failure()) return std::unexpected(describe(*handler.failure(), json));
      return std::unexpected(handler.syntax_error(result.Code(), result.Offset()));
    }
    // RapidJSON takes a NUL byte for the end of the text.
    if (!stream.at_end()) return std::unexpected(describe({"unexpected NUL byte", stream.position()}, json));
    return handler.take_settings();
  } catch (const std::bad_alloc&) {
    return std::unexpected("not enough memory to read the configuration");
  }
}

}  // namespace

std::expected<Settings, std::string> settings_from_json(std::string_view json) {
  // Some editors start a UTF-8 file with a byte order mark; it is not part of
  // the text, and positions are counted as the editor shows them, without it.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  // Checking the encoding character by character is most of RapidJSON's
  // time. Text found valid UTF-8 in one fast pass (which accepts nothing
  // RapidJSON's check refuses) is read without it; only text that is not is
  // read with it, which says where it goes wrong.
  if (text::is_valid_utf8(json)) return read_settings<flags>(json);
  return read_settings<flags | rapidjson::kParseValidateEncodingFlag>(json);
}

}  // namespace tavelin
