#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

#include "controllers/settings/TerminalPaneModel.hpp"

class QLabel;
class QMenu;
class QPushButton;

namespace tavelin::app {
class HouseInk;
}

namespace tavelin::app {

// One terminal in the Terminal tab's list: its icon, name, bundle id, the
// "Make Default" and "Remove" controls that show on the row under the mouse,
// its tag and, on the default row, its note. A click makes it the default;
// its context menu and its accessibility actions offer the same. From the
// keyboard, the list is one Tab stop: the arrow keys move between rows,
// Return or Space makes the focused row the default and Delete removes it.
// What it reads and offers comes from the model's row.
class TerminalRow final : public QWidget {
 public:
  struct Actions {
    std::function<void()> makeDefault;
    std::function<void()> remove;
    std::function<void()> enter;
    std::function<void()> leave;
    std::function<void()> focus;
    std::function<void()> unfocus;
    // An arrow key: move the focus this many rows.
    std::function<void(int)> step;
  };

  TerminalRow(const TerminalPaneModel::Row& row, const QIcon& icon, Actions actions, QWidget* parent = nullptr);

  // Shows `row`, the same terminal read again (hovered, default …).
  void setRow(const TerminalPaneModel::Row& row);
  const TerminalPaneModel::Row& row() const { return row_; }
  // The row is going: from now on it passes nothing on.
  void detach() { detached_ = true; }

  // The context menu's entries for this row; the caller takes the menu.
  QMenu* contextMenu();

  // What the accessibility actions call the row's own actions.
  QStringList actionNames() const;
  void doAction(const QString& name);
  // The row read as one element: name, bundle id, tag and note.
  QString accessibleText() const;

  QPushButton& makeDefaultButton() const { return *makeDefault_; }
  QPushButton& removeButton() const { return *remove_; }
  QLabel& nameLabel() const { return *name_; }
  QLabel& tagLabel() const { return *tag_; }
  QLabel& noteLabel() const { return *note_; }
  bool hasIcon() const { return !icon_.isNull(); }

  static constexpr int kIconSize = 20;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TerminalPaneModel::Row row_;
  QIcon icon_;
  Actions actions_;
  bool detached_ = false;
  QLabel* name_;
  HouseInk* nameInk_ = nullptr;
  QLabel* bundleId_;
  QPushButton* makeDefault_;
  QPushButton* remove_;
  QLabel* tag_;
  QLabel* note_;
};

}  // namespace tavelin::app
