// The bundle id an application bundle of another system states.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/foreign/InfoPlist.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

// The identifier is read only when the CFBundleIdentifier key is followed by a complete string
// element; other keys and the whitespace between elements are passed over.
TEST(InfoPlist, TheIdentifierIsTheStringAfterItsKey) {
  struct Case {
    const char* plist;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {"<dict>\n\t<key>CFBundleName</key><string>Term</string>\n\t<key>CFBundleIdentifier</key>\n\t"
       "<string>org.example.Term</string>\n</dict>",
       "org.example.Term"},
      {"<dict><key>CFBundleName</key><string>Term</string></dict>", std::nullopt},
      // A key whose value is not a string, or is cut short, says nothing.
      {"<key>CFBundleIdentifier</key><true/><string>org.example.Wrong</string>", std::nullopt},
      {"<key>CFBundleIdentifier</key><string>org.example.", std::nullopt},
  };
  // SCOPED_TRACE labels each failure with the plist text of its case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plist);
    EXPECT_EQ(plistBundleIdentifier(c.plist), c.id);
  }
}

TEST(InfoPlist, ABundleIsReadFromItsContentsFolder) {
  tavelin::testing::TempDir folder;
  const std::filesystem::path bundle = folder / "Term.app";
  // A bundle folder with no Contents/Info.plist yields nullopt rather than an error.
  EXPECT_EQ(bundleIdentifierOfBundle(bundle.string()), std::nullopt);
  std::filesystem::create_directories(bundle / "Contents");
  // Only the key and its string are written, so the reader needs no surrounding dict.
  tavelin::testing::write_file(bundle / "Contents" / "Info.plist",
                               "<key>CFBundleIdentifier</key> <string>org.example.Term</string>");
  EXPECT_EQ(bundleIdentifierOfBundle(bundle.string()), "org.example.Term");
}

}  // namespace
}  // namespace tavelin::app
