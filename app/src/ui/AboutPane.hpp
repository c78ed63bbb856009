#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "controllers/VersionCopy.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "runtime/Published.hpp"

class QLabel;

namespace tavelin::app {

class Bundle;
class Core;
class FactRow;
class HouseInk;
class MainQueue;
class OperatingSystem;
class Pasteboard;
class PaneStatusLine;
class PathLabel;
class RevealButton;
class Workspace;

// The settings window's About pane: what this copy is (its version, copied
// with one click for a bug report), how many bindings there are, where the
// configuration and the log live, the typeface's licence, the privacy
// promise and the maker's line.
class AboutPane final : public QWidget {
 public:
  struct Environment {
    Core& core;
    const Bundle& bundle;
    const OperatingSystem& system;
    Workspace& workspace;
    MainQueue& main;
    Pasteboard& pasteboard;
    std::filesystem::path logFile;
    std::string home;  // folded to "~" in the paths shown
  };

  explicit AboutPane(Environment environment, QWidget* parent = nullptr);
  ~AboutPane() override;

  // Reads every fact again: the pane is drawn from what is true now.
  void refresh();

  FactRow& versionRow() const { return *versionRow_; }
  QLabel& versionValue() const { return *versionValue_; }
  QLabel& bindingsValue() const { return *bindingsValue_; }
  PathLabel& configurationValue() const { return *configurationValue_; }
  PathLabel& logValue() const { return *logValue_; }
  RevealButton& revealConfiguration() const { return *revealConfiguration_; }
  RevealButton& revealLog() const { return *revealLog_; }
  // Where a file that could not be shown says so, under the facts.
  PaneStatus& revealStatus() const { return *revealStatus_; }
  PaneStatusLine& revealLine() const { return *revealLine_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void copyVersion();
  std::string configurationPath() const;
  void reveal(const std::string& path);

  Environment environment_;
  VersionCopy copy_;
  FactRow* versionRow_ = nullptr;
  QLabel* versionValue_ = nullptr;
  HouseInk* versionInk_ = nullptr;
  QLabel* bindingsValue_ = nullptr;
  PathLabel* configurationValue_ = nullptr;
  PathLabel* logValue_ = nullptr;
  RevealButton* revealConfiguration_ = nullptr;
  RevealButton* revealLog_ = nullptr;
  std::shared_ptr<PaneStatus> revealStatus_;
  PaneStatusLine* revealLine_ = nullptr;
  Subscription settingsObserver_;
};

}  // namespace tavelin::app
