#pragma once

#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controllers/settings/TerminalPaneModel.hpp"
#include "runtime/Published.hpp"
#include "ui/settings/SettingsPane.hpp"

class QLabel;
class QPushButton;

namespace tavelin::app {

class PaneStatusLine;
class TerminalList;
class TerminalRow;

// The settings window's Terminal pane: the terminals with the default
// marked, Browse…, a drop target for another application and the test
// command, drawn from the pane's model.
class TerminalPane final : public SettingsPane {
 public:
  struct Environment {
    TerminalPaneModel::Dependencies model;
    // The icon of the application at a path; a null icon where it has none.
    std::function<QIcon(const std::string& path)> icon;
  };

  explicit TerminalPane(Environment environment, QWidget* parent = nullptr);
  ~TerminalPane() override;

  TerminalPaneModel& model() const { return *model_; }
  TerminalList& list() const { return *list_; }
  const std::vector<TerminalRow*>& rows() const { return rows_; }
  QPushButton& browseButton() const { return *browse_; }
  QPushButton& testButton() const { return *test_; }
  PaneStatusLine& statusLine() const { return *statusLine_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void present(const TerminalPaneModel::State& state);
  void focusRow(const std::string& bundleId);

  std::function<QIcon(const std::string&)> icon_;
  std::shared_ptr<TerminalPaneModel> model_;
  TerminalList* list_;
  std::vector<TerminalRow*> rows_;
  QPushButton* browse_;
  QPushButton* test_;
  PaneStatusLine* statusLine_;
  Subscription stateObserver_;
};

}  // namespace tavelin::app
