/*
 * Builds the card that shows a binding list: a stacked layout switches between a list view, fed by
 * BindingListModel and painted by BindingRowDelegate, and a page holding the empty-state sentence.
 * The widget keeps no selection of its own; `setRows` pushes the owner's rows, selection and hover
 * into the model and moves the view's current row to follow. Clicks, double clicks and hover go to
 * the owner's `Actions` by row id. One event filter on the view and its viewport catches key
 * presses, the pointer leaving and focus changes, and `paintEvent` draws the card and, while the
 * view shows focus, its ring.
 */
#include "ui/settings/BindingList.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/OverlayScrollBar.hpp"
#include "ui/settings/BindingListView.hpp"

namespace tavelin::app {

BindingList::BindingList(Look look, Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      model_(new BindingListModel(this)),
      view_(new BindingListView),
      empty_(new QLabel(look.empty)) {
  view_->setModel(model_);
  view_->setItemDelegate(new BindingRowDelegate(look.row, view_));
  // All rows share the height the delegate reports, so the view can take one row's size for every
  // row.
  view_->setUniformItemSizes(true);
  view_->setLayoutMode(QListView::SinglePass);
  // The selection is read from the model's selectedRole, so the view's own selection stays off;
  // its current index is still moved in `setRows`, and the accessible focus follows it.
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setMouseTracking(true);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setAutoFillBackground(false);
  view_->viewport()->setAutoFillBackground(false);
  new OverlayScrollBar(*view_);
  // The filter on the view sees key presses and focus changes; the one on the viewport sees the
  // pointer leave.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);

  // A click also takes the focus, so the arrow keys that follow reach `actions_.key` through the
  // filter.
  QObject::connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) {
    view_->setFocus(Qt::MouseFocusReason);
    actions_.select(index.data(BindingListModel::idRole).toString().toStdString());
  });
  QObject::connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    actions_.open(index.data(BindingListModel::idRole).toString().toStdString());
  });
  QObject::connect(view_, &QListView::entered, this, [this](const QModelIndex& index) {
    actions_.hover(index.data(BindingListModel::idRole).toString().toStdString());
  });
  // This fires over the viewport's empty space below the rows, where no row is hovered.
  QObject::connect(view_, &QListView::viewportEntered, this, [this] { actions_.hover(std::nullopt); });

  empty_->setFont(House::system(11));
  empty_->setWordWrap(true);
  empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  if (look.emptyMaxWidth > 0) empty_->setFixedWidth(look.emptyMaxWidth);
  HouseInk::follow(*empty_, &House::Surface::dim);
  auto* emptyPage = new QWidget;
  auto* emptyColumn = new QVBoxLayout(emptyPage);
  emptyColumn->setContentsMargins(12, 40, 12, 40);
  // Between stretches rather than aligned, so the wrapped lines get their
  // height for the width they have.
  auto* emptyRow = new QHBoxLayout;
  emptyRow->addStretch(1);
  // With a fixed width the label takes no stretch and the stretches on both sides centre it; with
  // none it shares the row's stretch with them.
  emptyRow->addWidget(empty_, look.emptyMaxWidth > 0 ? 0 : 1);
  emptyRow->addStretch(1);
  emptyColumn->addLayout(emptyRow);
  emptyColumn->addStretch(1);

  // The rows stay inside the card's edge, which becomes the focus ring while
  // the keyboard is on the list: so a list without a selection shows it has
  // the focus. (A stacked layout keeps no margins of its own.)
  setContentsMargins(2, 2, 2, 2);
  // Page 0 is the list and page 1 the empty page; `setRows` chooses between them by these
  // positions.
  stack_ = new QStackedLayout(this);
  stack_->addWidget(view_);
  stack_->addWidget(emptyPage);
}

void BindingList::setRows(std::vector<BindingListModel::Row> rows, std::optional<std::string> selection,
                          std::optional<std::string> hovered) {
  model_->setRows(std::move(rows), selection, std::move(hovered));
  stack_->setCurrentIndex(model_->rows().empty() ? 1 : 0);
  const int row = model_->indexOf(selection);
  // The selected row stays in sight as the arrows move it.
  if (row >= 0 && view_->currentIndex().row() != row) {
    const QModelIndex index = model_->index(row);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
  }
}

QRect BindingList::rowRect(const std::string& id) const {
  const int row = model_->indexOf(id);
  // An id not among the rows gives a null QRect.
  return row < 0 ? QRect() : view_->visualRect(model_->index(row));
}

bool BindingList::eventFilter(QObject* watched, QEvent* event) {
  // A press `key` does not use, or any press when `key` is empty, goes on to the list view's own
  // handling.
  if (watched == view_ && event->type() == QEvent::KeyPress && actions_.key) {
    if (actions_.key(static_cast<const QKeyEvent&>(*event))) return true;
  }
  // `entered` says nothing when the pointer leaves the list, so the hover is cleared here.
  if (watched == view_->viewport() && event->type() == QEvent::Leave) actions_.hover(std::nullopt);
  // The ring is painted by this widget, not the view, so its focus changes must repaint this
  // widget.
  if (watched == view_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, event);
}

void BindingList::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const House::Surface s = House::surface(palette());
  House::paintCard(painter, rect(), kRadius, s);
  if (HouseStyle::showsFocus(*view_)) {
    // The ring is inset by half its width so its stroke lies inside the widget, and its radius
    // shrinks by the same amount to stay concentric with the card.
    const double half = HouseStyle::kFocusRingWidth / 2;
    HouseStyle::paintFocusRing(painter, QRectF(rect()).adjusted(half, half, -half, -half), kRadius - half, s.focus());
  }
}

}  // namespace tavelin::app
