#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace tavelin::app {

// The Terminal tab's list: rows stacked on a rounded card with a hairline
// edge, which takes dropped files. While a drag with a file is over it, the
// edge turns amber and an amber ring stands just outside it.
class TerminalList final : public QWidget {
 public:
  struct Actions {
    // A drag with a file came over the list (true) or left it (false).
    std::function<void(bool)> setTargeted;
    // The dropped items as paths (or as URLs where they are not files);
    // false refuses the drop.
    std::function<bool(const std::vector<std::string>&)> drop;
  };

  explicit TerminalList(Actions actions, QWidget* parent = nullptr);

  // Where the rows go; call `raiseEdge` once they are in.
  QVBoxLayout& rows() const { return *rows_; }
  void raiseEdge();

  void setTargeted(bool targeted);
  bool targeted() const { return targeted_; }

  // The room kept around the card for the ring.
  static constexpr int kRingRoom = 4;
  static constexpr qreal kRadius = 12;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QRect card() const;

  Actions actions_;
  QVBoxLayout* rows_;
  QWidget* edge_;
  bool targeted_ = false;
};

}  // namespace tavelin::app
