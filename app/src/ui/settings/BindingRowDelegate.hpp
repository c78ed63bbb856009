#pragma once

#include <QStyledItemDelegate>

namespace tavelin::app {

// Paints one row of a binding list in the house row style: the keys in a
// fixed mono column, the description, and the action's summary dim at the
// trailing edge. Every row is the same height.
class BindingRowDelegate final : public QStyledItemDelegate {
 public:
  struct Look {
    int keysWidth;              // the keys' column
    bool boldKeysWhenSelected;  // sequences stress their keys; chords stay regular
    int summaryMaxWidth;
  };

  explicit BindingRowDelegate(Look look, QObject* parent = nullptr) : QStyledItemDelegate(parent), look_(look) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static constexpr int kSpacing = 12;
  static constexpr int kMinimumGap = 8;  // between the description and the summary
  static constexpr int kCornerRadius = 11;  // the card's, less its edge

 private:
  Look look_;
};

}  // namespace tavelin::app
