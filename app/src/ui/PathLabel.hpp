#pragma once

#include <QLabel>

namespace tavelin::app {

// A path on one line in house mono 11: cut at its head when it does not fit
// (the file's name is what matters), selectable, the full path as tooltip.
class PathLabel final : public QLabel {
 public:
  explicit PathLabel(QWidget* parent = nullptr);

  void setPath(const QString& shown, const QString& full);
  const QString& shownPath() const { return shown_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  QString shown_;
};

}  // namespace tavelin::app
