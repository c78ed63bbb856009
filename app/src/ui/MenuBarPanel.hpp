#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/MenuBarPanelWindow.hpp"
#include "runtime/Published.hpp"

class QLabel;

namespace tavelin::app {

class Core;
class LoginItem;
class MenuBarPanelRow;
class PermissionController;
class StatusLabel;

// The tray icon's panel: a 300-wide popup with the header (the name and
// whether keys reach us), the rows, the open-at-login switch with its last
// failure, and the maker's line. It draws its model and hands it the mouse;
// the keys reach the model through the application's key monitors. A click
// outside closes it, like any popup.
class MenuBarPanel final : public QWidget {
 public:
  static constexpr int kWidth = 300;
  // Between the panel and the icon it hangs from.
  static constexpr int kAnchorGap = 4;
  static constexpr double kCornerRadius = 10;

  struct Environment {
    std::shared_ptr<MenuBarPanelModel> model;
    Core& core;
    PermissionController& permissions;
    LoginItem& login;
    QString version;  // shown in the maker's line
    std::function<void(const std::string&)> openURL;
  };

  explicit MenuBarPanel(Environment environment, QWidget* parent = nullptr);
  ~MenuBarPanel() override;

  // Shows the panel hanging from `anchor` (the icon, in global coordinates),
  // or at the pointer when the tray gives no place.
  void popUp(const QRect& anchor);

  // Where a panel of `size` goes: under the anchor when it fits in
  // `available`, otherwise over it, its left edge at the anchor's; at the
  // pointer when there is no anchor; always kept inside `available`.
  static QPoint placement(QSize size, const QRect& anchor, QPoint pointer, const QRect& available);

  MenuBarPanelModel& model() const { return *environment_.model; }
  MenuBarPanelRow& row(MenuBarPanelModel::Item item) const { return *rows_.at(item); }
  StatusLabel& headerStatus() const { return *headerStatus_; }
  QLabel& blockedSentence() const { return *blockedSentence_; }
  QWidget& loginProblem() const { return *loginProblem_; }
  QLabel& loginProblemText() const { return *loginProblemText_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The panel's window as its model sees it.
  class Window final : public MenuBarPanelWindow {
   public:
    explicit Window(MenuBarPanel& panel) : panel_(panel) {}
    bool isKeyWindow() const override;
    void close() override;

   private:
    MenuBarPanel& panel_;
  };

  QWidget* buildHeader();
  QWidget* buildLoginProblem();
  void refresh();
  // Sizes the panel to its content; a shown panel stays hung from its icon.
  void fit();
  void place();

  Environment environment_;
  Window window_{*this};
  QRect anchor_;
  QPoint pointer_;
  std::map<MenuBarPanelModel::Item, MenuBarPanelRow*> rows_;
  StatusLabel* headerStatus_ = nullptr;
  QLabel* blockedSentence_ = nullptr;
  QWidget* loginProblem_ = nullptr;
  QLabel* loginProblemText_ = nullptr;
  Subscription stateObserver_, grantedObserver_, loginObserver_, settingsObserver_;
};

}  // namespace tavelin::app
