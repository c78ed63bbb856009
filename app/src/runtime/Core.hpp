#pragma once

#include <cstdint>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <tavelin/core.hpp>

#include "platform/Dialogs.hpp"
#include "platform/Files.hpp"
#include "platform/FolderWatch.hpp"
#include "platform/MainQueue.hpp"
#include "runtime/ConfigWatcher.hpp"
#include "runtime/Places.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// An error as a person should read it.
std::string humanMessage(const CoreError& error);

// An error as its value describes itself, for the log: Parse(message: "…").
std::string debugDescription(const CoreError& error);

// Where an unreadable configuration is moved: "…/config.json" becomes
// "…/config.broken-2024-05-17T08-03-09Z.json" for that moment in UTC.
std::string setAsidePath(const std::string& path, std::chrono::system_clock::time_point when);

// What the core needs of the world; tests hand in fakes.
struct CoreEnvironment {
  MainQueue& main;
  FolderWatch& folders;
  Dialogs& dialogs;
  Files& files;
  std::string path = Places::current().config;
  // What a first start writes when there is no file.
  std::function<Settings()> defaults = default_settings;
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

// The application's one owner of the configuration store and the resolver,
// publishing the settings in force.
class Core : public std::enable_shared_from_this<Core> {
 public:
  // Opens the store, setting an unreadable file aside. When even the defaults
  // cannot be saved it shows the fatal alert and answers with the store's
  // refusal: the application cannot run without a configuration.
  static std::expected<std::shared_ptr<Core>, CoreError> start(CoreEnvironment environment);

  Store& store() { return *store_; }
  Resolver& resolver() { return resolver_; }
  const Settings& settings() const { return settings_.value(); }
  Published<Settings>& published() { return settings_; }
  // Counts the changes of the sequences, so an observer can tell them from
  // other changes without a copy of the list to compare with.
  std::uint64_t sequencesRevision() const { return sequencesRevision_; }
  const std::optional<std::string>& recoveredFrom() const { return recoveredFrom_; }
  const ConfigWatcher* watcher() const { return watcher_.get(); }
  // The watch on the folder of the file a linked configuration points to,
  // where an edit of it happens; none while the file is in its own folder.
  const ConfigWatcher* linkTargetWatcher() const { return linkTargetWatcher_.get(); }

  // Takes settings the store returned: the resolver first, then subscribers.
  void adopt(Settings settings);
  std::expected<Settings, CoreError> reload();
  void watchConfig();
  void adoptFromDisk();

  Core(CoreEnvironment environment, Store store, std::optional<std::string> recoveredFrom);

 private:
  void retype(std::string_view typed);

  CoreEnvironment environment_;
  std::optional<Store> store_;
  Resolver resolver_;
  Published<Settings> settings_;
  std::uint64_t sequencesRevision_ = 0;
  std::optional<std::string> recoveredFrom_;
  std::unique_ptr<ConfigWatcher> watcher_;
  std::unique_ptr<ConfigWatcher> linkTargetWatcher_;

  std::unique_ptr<ConfigWatcher> makeWatcher(const std::string& directory);
  void watchLinkTarget();
};

}  // namespace tavelin::app
