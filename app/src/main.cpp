// The composition root: the command line, the application object, the one
// running copy, then the platform, the core, the controllers and the windows,
// each built once and destroyed in the reverse order when the loop ends.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "controllers/AppDelegate.hpp"
#include "controllers/FirstRunDefaults.hpp"
#include "platform/linux/posix/FreedMemory.hpp"
#include "platform/linux/posix/OldPlaceMove.hpp"
#include "platform/linux/posix/RuntimeFolder.hpp"
#include "platform/linux/qt/LinuxBundle.hpp"
#include "platform/linux/qt/SingleInstance.hpp"
#include "platform/linux/qt/TerminationSignals.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"
#include "runtime/Places.hpp"
#include "startup/CommandLineRunner.hpp"
#include "startup/Controllers.hpp"
#include "startup/DesktopSession.hpp"
#include "startup/SystemServices.hpp"
#include "startup/Windows.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/TrayIcon.hpp"

using namespace tavelin;
using namespace tavelin::app;

namespace {

int refuse(const std::string& why) {
  std::fputs(("tavelin: " + why + "\n").c_str(), stderr);
  return 1;
}

// Files where an earlier version kept them move to their places now: the log
// before its first line, the configuration before it is read. The path of the
// configuration in use.
std::string moveOldFilesAndStartLog(const Places& places, const Bundle& bundle) {
  const auto log = OldPlaceMove::of(places.oldLog, places.log, "log", OldPlaceMove::IfStuck::useNew);
  const auto config = OldPlaceMove::of(places.oldConfig, places.config, "config", OldPlaceMove::IfStuck::useOld, true);
  AppDelegate::writeStartLines(bundle);
  for (const OldPlaceMove* move : {&log, &config}) {
    if (!move->sentence.empty()) (move->outcome == OldPlaceMove::Outcome::failed ? Log::warn : Log::info)(move->sentence);
  }
  return config.inUse;
}

}  // namespace

int main(int argc, char** argv) {
  TerminationSignals::surviveBrokenPipes();
  LinuxBundle bundle;
  const Places places = Places::current();
  if (const auto answered = runCommandLine(argc, argv, bundle, places)) return *answered;
  if (const auto prepared = DesktopSession::prepare(); !prepared) return refuse(prepared.error());
  QApplication::setApplicationName(QStringLiteral("Tavelin"));
  QApplication::setApplicationVersion(QString::fromStdString(bundle.shortVersion().value_or("?")));
  QApplication::setDesktopFileName(QString::fromLatin1(LinuxBundle::kIdentifier));
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // The lock and the socket of the running copy need a folder nobody else
  // can write to; without one there is no telling who answers.
  if (const auto runtime = prepareRuntimeFolder(places.runtime); !runtime) return refuse(runtime.error());
  SingleInstance instance(QString::fromLocal8Bit(places.runtime.c_str()), SingleInstance::displayKey());
  const SingleInstance::Role role = instance.claim();
  if (const auto leaving = instance.leaving(role)) {
    std::fputs(leaving->sentence.c_str(), stderr);
    return leaving->status;
  }
  SystemServices system(bundle);
  // The one place the kind of desktop session decides.
  auto session = DesktopSession::start(system.environment, system.main);
  if (!session) return refuse(session.error());
  const std::string config = moveOldFilesAndStartLog(places, bundle);
  if (const auto weakness = instance.weakness(role)) Log::warn(*weakness);

  QApplication::setStyle(new HouseStyle);
  // A configuration that cannot even be saved afresh has been shown to the
  // user by the core; there is nothing to run on.
  const auto core = Core::start({.main = system.main, .folders = system.folders, .dialogs = system.dialogs,
                                 .files = system.files, .path = config,
                                 .defaults = [&system] { return firstRunDefaults(system.applicationRoles); }});
  if (!core) {
    Log::endSession();
    return 1;
  }
  Controllers controllers(**core, bundle, system, **session);
  Windows windows(**core, bundle, system, **session, controllers);
  AppDelegate delegate({bundle, **core, *windows.typingWindow, controllers.hotkeys, *controllers.permissions,
                        [&windows](std::optional<SettingsTab> tab) { windows.showSettings(tab); }, setAppearance,
                        system.colorScheme, &controllers.runner, (*session)->keyboardGrab()});
  instance.onRequest([&delegate](CopyRequest request) { delegate.handle(request); });
  instance.onWarning([](const std::string& sentence) { Log::warn(sentence); });
  TerminationSignals signals([] { QCoreApplication::quit(); });
  (*session)->onLost([&delegate, &instance](const std::string& sentence) {
    Log::error(sentence);
    delegate.applicationWillTerminate();
    instance.release();
  });
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
  // The chords are held as soon as there is a configuration to read them
  // from and the signals and requests are answered; what draws the windows
  // follows. A chord pressed meanwhile waits in the display's queue for the
  // loop, and finishes the start before it shows the typing window.
  delegate.registerHotkeys();
  House::registerFonts();
  QApplication::setWindowIcon(TrayIcon::mark());
  QTimer::singleShot(0, &application, [&] {
    delegate.applicationDidFinishLaunching();
    windows.tray.show();
    (*session)->watch(system.main);
    if (!signals.installed()) Log::warn("SIGTERM, SIGINT, SIGHUP and the like will end Tavelin without its stop line, and a closed output may end it at once.");
    returnFreedMemory();
  });
  return QApplication::exec();
}
