// A first start's defaults against real desktop entries and a real
// mimeapps.list: the roles this desktop fills name its entries, the others
// are left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "controllers/FirstRunDefaults.hpp"
#include "desktop/TestApplications.hpp"
#include "fakes/LogRecorder.hpp"
#include "platform/linux/gio/DesktopEntries.hpp"
#include "platform/linux/gio/GioApplicationRoles.hpp"
#include "platform/linux/gio/GioRoleDesktop.hpp"

namespace tavelin::app::testing {
namespace {

using ::testing::ElementsAre;

TEST(FirstRunRoles, TheDefaultsNameThisDesktopsBrowserAndLeaveOutWhatNothingDoes) {
  const TestApplications& apps = testApplications();
  LogRecorder log;
  const GioRoleDesktop desktop;
  const Settings settings = firstRunDefaults(GioApplicationRoles(desktop));

  std::vector<KeySequence> opening;
  std::ranges::copy_if(settings.sequences, std::back_inserter(opening), [](const KeySequence& s) {
    const auto* app = std::get_if<KeyAction::App>(&s.action.value);
    return app != nullptr && std::holds_alternative<AppAction::Open>(app->action.value);
  });
  // Only the browser is chosen here (mimeapps.list, over another browser
  // that comes first in the cache); the terminal is a program, not a role.
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_EQ(opening[0].keys, "s");
  EXPECT_EQ(opening[0].description, "Web browser");
  const std::string browserId = std::filesystem::path(apps.browser).stem().string();
  EXPECT_EQ(opening[0].action, (KeyAction{KeyAction::App{AppAction{AppAction::Open{browserId}}}}));
  EXPECT_EQ(DesktopEntries::displayName(apps.browser), "Test Browser");
  EXPECT_THAT(log.lines(), ElementsAre(LogRecorder::Line{
                               LogLevel::Info, "The first defaults leave out what no application on this desktop does: "
                                               "Calculator, Files, Mail, Notes, Text editor."}));
}

}  // namespace
}  // namespace tavelin::app::testing
