#include "text.hpp"

#include <gtest/gtest.h>

#include <tavelin/lib.hpp>

#include <regex>
#include <set>

namespace tavelin {
namespace {

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(text::trim("  wh "), "wh");
  EXPECT_EQ(text::trim("\u00a0\u2003x y\u3000\t\n"), "x y");
  EXPECT_EQ(text::trim(" \t "), "");
  EXPECT_EQ(text::trim("\u200bx"), "\u200bx");  // zero width space is not White_Space
}

TEST(Text, WalksCharactersNotBytes) {
  EXPECT_EQ(text::character_count("aé€😀"), 4u);
  EXPECT_EQ(text::first_characters("aé€😀", 2), "aé");
  EXPECT_EQ(text::last_character_start("aé"), 1u);
  EXPECT_EQ(text::last_character_start("a\xff"), 1u);
  EXPECT_EQ(text::last_character_start("a\xc3"), 1u);  // a lone lead byte stands alone
}

TEST(Text, RefusesMalformedUtf8) {
  EXPECT_TRUE(text::is_valid_utf8("wé€😀"));
  for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(text::is_valid_utf8(bad)) << bad;
  }
  // Long ASCII runs are passed over in words: a fault or a character at any
  // place among them, a character cut at the very end, is still seen.
  for (std::size_t at = 0; at < 20; ++at) {
    const std::string ascii(20, 'a');
    for (const std::string inner : {"\xff", "\xc3", "\xed\xa0\x80", "\xe2\x82"}) {
      EXPECT_FALSE(text::is_valid_utf8(ascii.substr(0, at) + inner + ascii.substr(at))) << at;
    }
    EXPECT_TRUE(text::is_valid_utf8(ascii.substr(0, at) + "\xe2\x82\xac" + ascii.substr(at))) << at;
    EXPECT_FALSE(text::is_valid_utf8(ascii.substr(0, at) + "\xe2\x82")) << at;
  }
}

TEST(Text, LowercasesWithTheDefaultMapping) {
  EXPECT_EQ(text::lowercase("ÉCOLE Straße"), "école straße");
  EXPECT_EQ(text::lowercase("İ"), "i\u0307");  // full mapping, not locale-tailored
}

TEST(Identifiers, AreFreshLowerCaseVersion4Uuids) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto id = new_identifier();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace tavelin
