/*
 * Builds the controllers in their declared order, which the initializer list follows. Later
 * members take references to earlier ones, so the script runner, terminal launch and app launcher
 * exist before the action runner that uses them. run wraps runner for the hotkeys and the windows.
 */
#include "startup/Controllers.hpp"

namespace tavelin::app {

Controllers::Controllers(Core& core, const Bundle& bundle, SystemServices& system, DesktopSession& session)
    : windowManager(session.workspace(), session.windowControl(), session.screens()),
      scripts(system.main, system.processes, system.scriptEngine, system.environment),
      launch(system.main, session.workspace(), system.processes,
             TerminalLaunch::System::of(system.environment, system.files)),
      terminals(launch, scripts),
      apps(session.workspace(), system.main, [environment = system.environment] { return environment("HOME").value_or(""); }),
      runner(scripts, apps, windowManager, terminals, [&core] { return core.settings().terminal; }),
      run([this](const KeyAction& action, RunningApplicationRef target, ActionRunner::Completion done) {
        // Captures this, so run is valid only while this Controllers lives.
        runner.run(action, std::move(target), std::move(done));
      }),
      hotkeys(session.hotkeys(), session.workspace(), run),
      permissions(PermissionController::start({session.probe(), session.workspace(), bundle, system.main})),
      loginItem(LoginItem::start(system.loginService, session.workspace())) {
  apps.observeActivations();
}

}  // namespace tavelin::app
