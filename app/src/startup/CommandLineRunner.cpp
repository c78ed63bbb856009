/*
 * Handles the command-line requests that end the process before the launcher starts. The parsed
 * request is either answered here with an exit status or left to the caller as nullopt to run
 * normally. Checking a configuration file prints the check's report with its status. Showing the
 * typing window or the settings goes to the copy already running, found through the runtime folder
 * and the display key.
 */
#include "startup/CommandLineRunner.hpp"

#include <cstdio>
#include <string>

#include "controllers/AppDelegate.hpp"
#include "platform/linux/qt/CommandLine.hpp"
#include "platform/linux/qt/SingleInstance.hpp"
#include "runtime/ConfigCheck.hpp"

namespace tavelin::app {
namespace {

// Writes the text unchanged, with no newline added, and hands back status, so each case is one
// return.
int say(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  return status;
}

// The running copy on this display shows what was asked for; nothing starts
// when none runs.
int askRunningCopy(CopyRequest request, const Places& places) {
  SingleInstance instance(QString::fromLocal8Bit(places.runtime.c_str()), SingleInstance::displayKey());
  // An answer exits 0; no running copy, or one that did not reply, exits 1.
  switch (instance.ask(request)) {
    case SingleInstance::Reach::answered: return 0;
    case SingleInstance::Reach::none:
      return say(stderr, "tavelin: Tavelin is not running on this display; start it with tavelin first.\n", 1);
    case SingleInstance::Reach::unanswered: {
      // Names the holder's pid when one is known, e.g. " (pid 4321)".
      const std::string pid = instance.holder() ? " (pid " + std::to_string(*instance.holder()) + ")" : "";
      return say(stderr, "tavelin: the copy running on this display" + pid + " did not answer.\n", 1);
    }
  }
  return 1;
}

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv, const Bundle& bundle, const Places& places) {
  const CommandLine command =
      CommandLine::parse(argc, argv, QString::fromStdString("Tavelin " + versionText(bundle)),
                         {QString::fromLocal8Bit(places.config.c_str()), QString::fromLocal8Bit(places.log.c_str())});
  switch (command.request) {
    case CommandLine::Request::run: return std::nullopt;
    case CommandLine::Request::check: {
      const ConfigCheck::Report report = ConfigCheck::of(command.file.toLocal8Bit().toStdString());
      return say(stdout, report.text, report.status);
    }
    case CommandLine::Request::show: return askRunningCopy(CopyRequest::showTypingWindow, places);
    case CommandLine::Request::settings: return askRunningCopy(CopyRequest::showSettings, places);
    // A usage mistake prints the parser's text to stderr with status 2; help and version print
    // theirs to stdout with 0.
    case CommandLine::Request::mistake: return say(stderr, command.text.toLocal8Bit().toStdString(), 2);
    case CommandLine::Request::help:
    case CommandLine::Request::version: return say(stdout, command.text.toLocal8Bit().toStdString(), 0);
  }
  return std::nullopt;
}

}  // namespace tavelin::app
