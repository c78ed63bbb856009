#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tavelin/store.hpp>

namespace tavelin {
namespace {

// Values are spliced in unescaped, so an id, keys or description holding a quote or backslash
// would break the JSON rather than test it.
std::string sequence(const std::string& id, const std::string& keys, const std::string& description) {
  return R"({"id": ")" + id + R"(", "keys": ")" + keys + R"(", "description": ")" + description +
         R"(", "action": {"kind": "command", "command": "true"}})";
}

// A file with one sequence per line from line 3, the opening brace of each at
// column 5, so a problem's place is easy to read off.
std::string file(const std::vector<std::string>& sequences, const std::string& global_keys = "") {
  std::string text = "{\n  \"sequences\": [\n";
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    text += "    " + sequences[i] + (i + 1 < sequences.size() ? ",\n" : "\n");
  }
  // global_keys is pasted raw between the brackets: callers pass ready-made JSON objects, and the
  // default gives an empty array.
  text += "  ],\n  \"global_keys\": [" + global_keys + "],\n";
  // The activation hotkey here has key_code 49 and modifiers 2048, the same pair the second test
  // gives a global key to make it clash.
  text += R"(  "activation_hotkey": {"key_code": 49, "modifiers": 2048},
  "main_window": {"width": 600, "height": 400},
  "settings_window": {"width": 600, "height": 500},
  "view_type": "compact",
  "terminal": "com.apple.Terminal"
})";
  return text;
}

TEST(FileProblems, EachBrokenRuleIsPlacedAtTheBindingItIsAbout) {
  const struct {
    const char* name;
    std::string text;
    std::vector<FileProblem> expected;
  } cases[] = {
      {"clean", file({sequence("a", "w", "Web"), sequence("b", "x", "Mail")}), {}},
      {"a prefix",
       file({sequence("a", "w", "Web"), sequence("b", "x", "Mail"), sequence("c", "wh", "Left")}),
       {{5, 5, "'w' (Web) would fire before 'wh' could be typed."}}},
      {"one id for two",
       file({sequence("a", "w", "Web"), sequence("a", "x", "Mail")}),
       {{4, 5, "'w' and 'x' share the id a: editing or removing one also changes the other."}}},
      {"a syntax error", "{\n  \"sequences\": [\n    {\"id\": \"a\",,\n", {{3, 16, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto problems = file_problems(c.text);
    // The reader's own wording is its business; where it points is ours.
    if (std::string(c.name) == "a syntax error" && problems.size() == 1) problems[0].message.clear();
    EXPECT_EQ(problems, c.expected);
  }
}

TEST(FileProblems, AGlobalKeyAndTheActivationChordArePlacedAtTheirMembers) {
  const std::string key =
      R"({"id": "g", "key_code": 49, "modifiers": 2048, "description": "Clash",
          "action": {"kind": "command", "command": "true"}})";
  std::string text = file({sequence("a", "w", "Web")}, key);
  const auto problems = file_problems(text);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 5u);
  EXPECT_EQ(problems[0].column, 19u);
  EXPECT_EQ(problems[0].message, "⌥Space opens the Tavelin window.");

  // A byte order mark is not a column.
  text = file({sequence("a", "w", "Web")});
  // 17 is the length of "modifiers": 2048, and find meets the activation hotkey's copy first
  // because this file has no global keys.
  text.replace(text.find("\"modifiers\": 2048"), 17, "\"modifiers\": 0");
  const auto bom = file_problems("\xEF\xBB\xBF" + text);
  ASSERT_EQ(bom.size(), 1u);
  EXPECT_EQ(bom[0].line, 6u);
  EXPECT_EQ(bom[0].column, 24u);
}

}  // namespace
}  // namespace tavelin
