/*
 * Exercises the Resolver, which matches keys typed one character at a time against a stored list
 * of key sequences, and accepts_key, which decides what counts as one typable character. Tests
 * drive press, backspace, reset and set_sequences and compare the returned Resolution and the
 * typed buffer after each step, mostly through run. Later tests check that candidates and
 * remainder always agree with the buffer after narrowing and Backspace. The last test has typing,
 * reading and list swaps run at once and requires every answer to come from one whole list and one
 * buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <tavelin/resolver.hpp>
#include <thread>

namespace tavelin {
namespace {

// The id defaults to the keys, so two sequences with equal keys need explicit ids to be told
// apart; description and action are the same for every sequence built here.
KeySequence sequence(std::string keys, std::string id = {}) {
  if (id.empty()) id = keys;
  return {id, keys, "does " + keys, {KeyAction::Window{WindowAction::MoveLeft}}};
}

Resolution fire(const KeySequence& s) { return {Resolution::Fire{s}}; }
Resolution pending(std::uint32_t n) { return {Resolution::Pending{n}}; }
Resolution no_match(std::string typed) { return {Resolution::NoMatch{std::move(typed)}}; }
const Resolution ignored{Resolution::Ignored{}};

// The table pins the rule from both sides. Taken: exactly one code point that is a letter, any
// kind of number, ASCII punctuation or the plain space. Refused: control characters, non-ASCII
// symbols, other spaces, a lone combining mark, two or more code points and malformed UTF-8.
TEST(ResolverAcceptsKey, TakesOneSequenceCharacterOnly) {
  const struct {
    std::string_view key;
    bool accepted;
  } cases[] = {
      {"a", true}, {"Z", true}, {"é", true}, {"7", true}, {"?", true}, {" ", true},
      {"~", true}, {"!", true}, {"ß", true},
      {"٣", true},       // Arabic-Indic digit three, Nd
      {"Ⅻ", true},       // Roman numeral twelve, Nl
      {"½", true},       // vulgar fraction, No
      {"中", true},       // Lo
      {"𝐀", true},       // four bytes, Lu
      {"", false}, {"ab", false}, {"é7", false},
      {"\t", false}, {"\n", false}, {"\r", false}, {"\x7f", false},
      {std::string_view("\0", 1), false},
      {"€", false}, {"→", false}, {"–", false}, {"😀", false},
      {"\u00a0", false},  // no-break space: only the plain space is taken
      {"\u3000", false},  // ideographic space
      {"\u0301", false},  // a combining accent alone is neither Alphabetic nor a number
      {"e\u0301", false},  // two code points, however it is drawn
      {"\xff", false}, {"\xa9", false},  // invalid byte, lone continuation byte
      {"\xc3", false},                   // truncated sequence
      {"\xc3\xa9\xa9", false},           // a character followed by a stray byte
      {"\xc1\xa1", false},               // overlong "a"
      {"\xed\xa0\x80", false},           // surrogate
  };
  for (const auto& c : cases) {
    // The key is printed between quotes so an empty or whitespace key is visible in a failure.
    EXPECT_EQ(accepts_key(c.key), c.accepted) << '"' << c.key << '"';
  }
}

// One keypress, the Resolution it must return and the exact buffer expected afterwards.
struct Step {
  std::string key;
  Resolution result;
  std::string typed_after;
};

// The buffer is checked after every press, so a right Resolution that leaves the wrong text behind
// still fails.
void run(Resolver& resolver, const std::vector<Step>& steps) {
  for (const auto& step : steps) {
    EXPECT_EQ(resolver.press(step.key), step.result) << "pressing \"" << step.key << '"';
    EXPECT_EQ(resolver.typed(), step.typed_after) << "after \"" << step.key << '"';
  }
}

// The scenarios fix the rules: Fire empties the buffer, NoMatch keeps the miss and later keys pile
// onto it, and Pending counts the sequences still reachable. With {abc, abd, ax, w}, "a" reaches
// three, "ab" two, and "d" fires abd. An exact match fires at once, even when a longer sequence
// earlier in the list shares the prefix.
TEST(Resolver, ResolvesKeystrokesAgainstStoredSequences) {
  const auto w = sequence("w"), wh = sequence("wh"), wl = sequence("wl");
  const auto t1 = sequence("t", "first"), t2 = sequence("t", "second");
  const auto abc = sequence("abc"), abd = sequence("abd"), ax = sequence("ax");
  const auto e_a = sequence("éa");
  const struct {
    std::string name;
    std::vector<KeySequence> sequences;
    std::vector<Step> steps;
  } scenarios[] = {
      {"a prefix fires at once", {w, wh}, {{"w", fire(w), ""}, {"h", no_match("h"), "h"}}},
      {"a later exact match beats an earlier longer one", {wh, w}, {{"w", fire(w), ""}}},
      {"two keys narrow then fire", {wh, wl}, {{"w", pending(2), "w"}, {"h", fire(wh), ""}}},
      {"pending counts every reachable sequence",
       {abc, abd, ax, w},
       {{"a", pending(3), "a"}, {"b", pending(2), "ab"}, {"d", fire(abd), ""}}},
      {"misses accumulate", {wh}, {{"x", no_match("x"), "x"}, {"y", no_match("xy"), "xy"},
                                   {"w", no_match("xyw"), "xyw"}}},
      {"matching is case-sensitive", {w}, {{"W", no_match("W"), "W"}}},
      {"equal keys fire the first stored", {t1, t2}, {{"t", fire(t1), ""}}},
      {"multi-byte keys", {e_a}, {{"é", pending(1), "é"}, {"a", fire(e_a), ""}}},
      {"accepted characters enter the buffer", {},
       {{"é", no_match("é"), "é"},
        {"7", no_match("é7"), "é7"},
        {"?", no_match("é7?"), "é7?"},
        {" ", no_match("é7? "), "é7? "}}},
      {"nothing known", {}, {{"w", no_match("w"), "w"}}},
  };
  for (const auto& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A fresh Resolver for each scenario, so no buffer leaks from one to the next.
    Resolver resolver;
    resolver.set_sequences(scenario.sequences);
    run(resolver, scenario.steps);
  }
}

// Each ignored key must return Ignored and keep "w" pending, which is why "h" can still complete
// wh at the end.
TEST(Resolver, IgnoredKeysLeaveTheBufferAlone) {
  Resolver resolver;
  resolver.set_sequences({sequence("wh")});
  ASSERT_EQ(resolver.press("w"), pending(1));
  for (std::string_view key : {"\t", "", "ab", "€", "\n", "\xff", "\u00a0"}) {
    EXPECT_EQ(resolver.press(key), ignored) << '"' << key << '"';
    EXPECT_EQ(resolver.typed(), "w");
  }
  EXPECT_EQ(resolver.press("h"), fire(sequence("wh")));
}

// Each Backspace drops one code point whatever its byte length: the four keys take 1, 2, 3 and 4
// bytes. The last Backspace on an empty buffer must leave it empty.
TEST(Resolver, BackspaceRemovesOneWholeCharacter) {
  Resolver resolver;
  for (std::string_view key : {"a", "é", "中", "𝐀"}) resolver.press(key);
  ASSERT_EQ(resolver.typed(), "aé中𝐀");
  for (std::string_view left : {"aé中", "aé", "a", "", ""}) {
    resolver.backspace();
    EXPECT_EQ(resolver.typed(), left);
  }
}

// Backspace turns the miss "wx" back into "w", so wh is reachable again and "h" fires it.
TEST(Resolver, BackspaceReopensThePrefix) {
  Resolver resolver;
  resolver.set_sequences({sequence("wh")});
  resolver.press("w");
  EXPECT_EQ(resolver.press("x"), no_match("wx"));
  resolver.backspace();
  EXPECT_EQ(resolver.press("h"), fire(sequence("wh")));
}

// candidates are the sequences whose keys start with the buffer, in stored order. After "w", x
// drops out; after "wz", none are left; reset brings back all four.
TEST(Resolver, CandidatesKeepStoredOrder) {
  const auto wh = sequence("wh"), x = sequence("x"), wl = sequence("wl"), wq = sequence("w?");
  Resolver resolver;
  resolver.set_sequences({wh, x, wl, wq});
  EXPECT_EQ(resolver.candidates(), (std::vector{wh, x, wl, wq}));
  resolver.press("w");
  EXPECT_EQ(resolver.candidates(), (std::vector{wh, wl, wq}));
  resolver.press("z");
  EXPECT_TRUE(resolver.candidates().empty());
  resolver.reset();
  EXPECT_EQ(resolver.typed(), "");
  EXPECT_EQ(resolver.candidates().size(), 4u);
}

// Each key narrows what the key before it left; Backspace must give back
// exactly the list the shorter text reaches, whatever was typed in between.
TEST(Resolver, CandidatesAfterNarrowingAndBackspaceAreThoseTheTextReaches) {
  // ASCII and two-byte keys share prefixes, so narrowing and Backspace are tested across byte
  // boundaries.
  const std::vector<KeySequence> all = {sequence("b"), sequence("abc"), sequence("ax"), sequence("abd"),
                                        sequence("é1"), sequence("éé")};
  Resolver resolver;
  resolver.set_sequences(all);
  // A reference answer worked out afresh from the full list by byte prefix, independent of any
  // narrowing the resolver keeps.
  const auto reached = [&] {
    std::vector<KeySequence> out;
    for (const auto& s : all) {
      if (s.keys.starts_with(resolver.typed())) out.push_back(s);
    }
    return out;
  };
  const struct {
    std::string key;  // "<" is Backspace
    std::string typed_after;
  } steps[] = {{"a", "a"},  {"b", "ab"}, {"<", "a"},  {"q", "aq"}, {"z", "aqz"}, {"<", "aq"}, {"<", "a"},
               {"x", ""},   {"é", "é"},  {"é", ""},   {"é", "é"},  {"<", ""},    {"<", ""},   {"a", "a"}};
  // In the table, "x" after "a" completes ax and Fire empties the buffer, "é" twice fires éé, and
  // two Backspaces on an empty buffer leave it empty with the whole list as candidates.
  for (const auto& step : steps) {
    if (step.key == "<") {
      resolver.backspace();
    } else {
      resolver.press(step.key);
    }
    // ASSERT, because once the buffer is wrong every later candidates check would compare against
    // the wrong text.
    ASSERT_EQ(resolver.typed(), step.typed_after) << "after \"" << step.key << '"';
    EXPECT_EQ(resolver.candidates(), reached()) << "typed \"" << step.typed_after << '"';
  }
  // The buffer still holds "a" here. A new list clears it, so "a" gives pending(1) for ab; a
  // leftover "a" would make "aa", which matches nothing.
  resolver.set_sequences({sequence("ab")});
  EXPECT_EQ(resolver.press("a"), pending(1)) << "new sequences start from the whole of them";
}

// remainder gives the part of a sequence's keys still to type after the buffer, or nullopt when
// the buffer is not a prefix of them. It works on any sequence given, stored or not: "wh" yields
// "wh", then "h", then "". Once the buffer is longer than "w", or is "x", the answer is nullopt.
TEST(Resolver, RemainderLooksOnlyAtTheGivenSequence) {
  Resolver resolver;
  resolver.set_sequences({sequence("whx")});
  EXPECT_EQ(resolver.remainder(sequence("wh")), "wh");
  resolver.press("w");
  EXPECT_EQ(resolver.remainder(sequence("wh")), "h");
  resolver.press("h");
  EXPECT_EQ(resolver.remainder(sequence("wh")), "");  // not in the list, and fully typed
  EXPECT_EQ(resolver.remainder(sequence("w")), std::nullopt);
  resolver.reset();
  resolver.press("x");
  EXPECT_EQ(resolver.remainder(sequence("wh")), std::nullopt);
}

// Swapping the list drops the pending "w", so the next "h" is read alone and reaches hw, not x.
TEST(Resolver, NewSequencesClearTheBuffer) {
  Resolver resolver;
  resolver.set_sequences({sequence("wh")});
  resolver.press("w");
  resolver.set_sequences({sequence("hw"), sequence("x")});
  EXPECT_EQ(resolver.typed(), "");
  EXPECT_EQ(resolver.press("h"), pending(1));  // "h" alone, not "wh"
  EXPECT_EQ(resolver.candidates(), (std::vector{sequence("hw")}));
}

// One typist, several readers and a writer swapping between two lists. Every
// answer must come from one whole list and one buffer, never a mixture.
TEST(Resolver, StaysConsistentUnderConcurrentUse) {
  // Both lists start "ab", but their ids differ, so a Fire shows which list it came from.
  const std::vector<KeySequence> first = {sequence("ab", "1ab"), sequence("ac", "1ac"),
                                          sequence("x", "1x")};
  const std::vector<KeySequence> second = {sequence("ab", "2ab"), sequence("ac", "2ac"),
                                           sequence("ad", "2ad"), sequence("y", "2y")};
  const auto starting_with_a = [](const std::vector<KeySequence>& list) {
    std::vector<KeySequence> out;
    std::ranges::copy_if(list, std::back_inserter(out), [](auto& s) { return s.keys[0] == 'a'; });
    return out;
  };
  // These are the only candidate lists a reader may see: a whole list for an empty buffer, the 'a'
  // sequences of one list for "a", and nothing for "b", which neither list reaches.
  const std::vector<std::vector<KeySequence>> snapshots = {
      first, second, starting_with_a(first), starting_with_a(second), {}};

  Resolver resolver;
  resolver.set_sequences(first);
  // Faults are counted in an atomic and checked once, after all threads are joined.
  std::atomic<int> faults = 0;
  const auto fault_if = [&](bool fault) {
    if (fault) ++faults;
  };

  std::thread typist([&] {
    for (int i = 0; i < 50000; ++i) {
      const auto a = resolver.press("a");
      // "a" on an empty buffer reaches ab and ac in the first list (2) or ab, ac and ad in the
      // second (3).
      fault_if(a != pending(2) && a != pending(3));
      const auto b = resolver.press("b");
      // A swap between the two keys clears the "a", so "b" stands alone.
      fault_if(b != fire(first[0]) && b != fire(second[0]) && b != no_match("b"));
      // A miss leaves "b" in the buffer; reset so the next "a" starts from empty.
      if (std::holds_alternative<Resolution::NoMatch>(b.value)) resolver.reset();
    }
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      // Bounded rather than until the typist is done: a reader-preferring
      // lock would otherwise let spinning readers starve it.
      for (int i = 0; i < 50000; ++i) {
        fault_if(std::ranges::find(snapshots, resolver.candidates()) == snapshots.end());
        const auto typed = resolver.typed();
        // Only these three buffers can exist: empty after a Fire, reset or swap; "a" mid-pair; "b"
        // after a miss.
        fault_if(typed != "" && typed != "a" && typed != "b");
        const auto rest = resolver.remainder(first[0]);
        // For first[0], whose keys are "ab": "ab" for an empty buffer, "b" after "a", nullopt
        // after the miss "b".
        fault_if(rest != "ab" && rest != "b" && rest != std::nullopt);
      }
    });
  }
  std::thread writer([&] {
    // Alternates between the lists, starting with second at i = 0.
    for (int i = 0; i < 50000; ++i) resolver.set_sequences(i % 2 ? first : second);
  });
  typist.join();
  writer.join();
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace tavelin
