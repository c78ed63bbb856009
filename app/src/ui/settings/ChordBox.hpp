#pragma once

#include <QAbstractButton>

#include "ui/HouseAccessibility.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

// The box of a chord field: the chord in house mono 12, or "not set" dim, on
// a card with a hairline edge; while recording it is raised, amber-edged and
// ringed. A real focusable button: pressing it starts a recording. Read as
// a field named by its label, the chord (or "not set") its value.
class ChordBox final : public QAbstractButton, public AccessibleValue {
 public:
  explicit ChordBox(QWidget* parent = nullptr);

  // `isSet` false shows the text dim.
  void display(const QString& text, bool isSet, bool recording);
  bool isRecording() const { return recording_; }
  QString accessibleValue() const override { return text(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr int kMinimumWidth = 120;
  static constexpr int kPaddingX = 10;
  static constexpr int kPaddingY = 6;
  // Room around the box for the recording ring, 2 outside it and 2 wide:
  // the room the house's text fields keep.
  static constexpr int kRingRoom = HouseStyle::kRingRoom;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool isSet_ = false;
  bool recording_ = false;
};

}  // namespace tavelin::app
