/*
 * Checks how LinuxOperatingSystem turns os-release text and a kernel string into its version
 * description.
 */
#include <gtest/gtest.h>

#include "platform/linux/posix/LinuxOperatingSystem.hpp"

namespace tavelin::app {
namespace {

TEST(LinuxOperatingSystem, ReadsThePrettyNameAsAShellWouldAndJoinsItWithTheKernel) {
  // PRETTY_NAME is read with shell quoting: double or single quotes, a trailing carriage return
  // and backslash escapes are removed, and a missing key gives an empty name.
  EXPECT_EQ(LinuxOperatingSystem::prettyName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(LinuxOperatingSystem::prettyName("PRETTY_NAME='Arch Linux'\n"), "Arch Linux");
  EXPECT_EQ(LinuxOperatingSystem::prettyName("PRETTY_NAME=Plain\r\n"), "Plain");
  EXPECT_EQ(LinuxOperatingSystem::prettyName("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"), "Say \"hi\"");
  EXPECT_EQ(LinuxOperatingSystem::prettyName("NAME=x\n"), "");

  EXPECT_EQ(LinuxOperatingSystem::describe("Debian", "Linux 6.1.0"), "Debian · Linux 6.1.0");
  // An empty pretty name leaves only the kernel, without the separator.
  EXPECT_EQ(LinuxOperatingSystem::describe("", "Linux 6.1.0"), "Linux 6.1.0");
  // The live call on the running machine must give a non-empty description.
  EXPECT_FALSE(LinuxOperatingSystem().versionDescription().empty());
}

}  // namespace
}  // namespace tavelin::app
