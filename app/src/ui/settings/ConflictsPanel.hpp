#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QVBoxLayout;

namespace tavelin::app {

class StatusSentence;

// The chords the system would not register, one "blocked" sentence each, on
// a rounded card. With none it is hidden and takes no space.
class ConflictsPanel final : public QWidget {
 public:
  explicit ConflictsPanel(QWidget* parent = nullptr);

  void setSentences(const std::vector<std::string>& sentences);
  const std::vector<StatusSentence*>& rows() const { return rows_; }

  static constexpr int kRadius = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::string> sentences_;
  std::vector<StatusSentence*> rows_;
  QVBoxLayout* column_;
};

}  // namespace tavelin::app
