#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace tavelin::app {

// A choice among a few values as side-by-side segments of equal width; the
// chosen one raised with an amber edge. Read and used as one group of radio
// buttons: each segment a real button named by its label, one Tab stop (the
// chosen segment), the arrow keys choosing the one before or after.
class HouseSegmented final : public QWidget {
 public:
  struct Option {
    int value;
    QString label;
  };

  // `choose` is called with a segment's value when the user picks it.
  HouseSegmented(std::vector<Option> options, int selection, std::function<void(int)> choose,
                 QWidget* parent = nullptr);

  // From the bound state: shows `value` as chosen without calling back.
  void setSelection(int value);
  int selection() const { return selection_; }
  QPushButton* segment(int value) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<Option> options_;
  void choose(std::size_t index);

  std::vector<QPushButton*> segments_;
  std::function<void(int)> choose_;
  int selection_;
};

}  // namespace tavelin::app
