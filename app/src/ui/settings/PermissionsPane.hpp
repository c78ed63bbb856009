#pragma once

#include <array>
#include <memory>

#include "controllers/settings/PermissionsPaneModel.hpp"
#include "runtime/Published.hpp"
#include "ui/settings/SettingsPane.hpp"

class QLabel;
class QPushButton;

namespace tavelin::app {

class PermissionController;
class StatusLabel;

// The settings window's Permissions pane: a card for each thing Tavelin needs
// this desktop to let it do, with its status, what it is for, what the last
// check found, and, while it is blocked, a button that checks again at once.
// It follows each re-check by itself.
class PermissionsPane final : public SettingsPane {
 public:
  struct Environment {
    PermissionController& permissions;
  };

  explicit PermissionsPane(Environment environment, QWidget* parent = nullptr);
  ~PermissionsPane() override;

  struct Card {
    QLabel* title;
    StatusLabel* status;
    QLabel* explanation;
    QLabel* detail;
    QPushButton* button;
  };
  const std::array<Card, allPermissions.size()>& cards() const { return cards_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void present(const PermissionsPaneModel::State& state);

  PermissionsPaneModel model_;
  std::array<Card, allPermissions.size()> cards_{};
  Subscription stateObserver_;
};

}  // namespace tavelin::app
