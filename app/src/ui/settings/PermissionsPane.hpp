#pragma once

#include <array>
#include <memory>

#include "controllers/settings/PermissionsPaneModel.hpp"
#include "runtime/Published.hpp"
#include "ui/settings/SettingsPane.hpp"

class QLabel;
class QPushButton;

namespace tavelin::app {

class Bundle;
class DetailRow;
class PathLabel;
class PermissionController;
class StatusLabel;

// The settings window's Permissions pane: a card per permission with its
// status and a button that asks for it or opens its page, and, while keys
// cannot reach the application, which copy of it is asking. It follows each
// re-check of the permissions by itself.
class PermissionsPane final : public SettingsPane {
 public:
  struct Environment {
    PermissionController& permissions;
    const Bundle& bundle;
  };

  explicit PermissionsPane(Environment environment, QWidget* parent = nullptr);
  ~PermissionsPane() override;

  struct Card {
    QLabel* title;
    StatusLabel* status;
    QLabel* explanation;
    QPushButton* button;
  };
  const std::array<Card, 3>& cards() const { return cards_; }
  QWidget& copyAsking() const { return *copyAsking_; }
  PathLabel& running() const { return *running_; }
  DetailRow& alsoInstalledRow() const { return *alsoInstalledRow_; }
  PathLabel& alsoInstalled() const { return *alsoInstalled_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void present(const PermissionsPaneModel::State& state);

  PermissionsPaneModel model_;
  std::array<Card, 3> cards_{};
  QWidget* copyAsking_;
  PathLabel* running_;
  DetailRow* alsoInstalledRow_;
  PathLabel* alsoInstalled_;
  QLabel* twoCopies_;
  Subscription stateObserver_;
};

}  // namespace tavelin::app
