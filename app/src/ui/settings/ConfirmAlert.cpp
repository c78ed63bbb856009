/*
 * Shows a window-modal confirmation with a destructive button and Cancel, then reports the outcome
 * through one of two callbacks when it finishes. The alert deletes itself when closed. Cancel is
 * both the default and the escape button, and the heading and detail labels get the house fonts
 * and colours. The icon is the mark painted at the screen's pixel ratio and repainted whenever the
 * palette changes.
 */
#include "ui/settings/ConfirmAlert.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/Mark.hpp"

namespace tavelin::app {
namespace {
// The view's own words.
namespace texts {
constexpr const char* cancel = "Cancel";
}  // namespace texts
}  // namespace

ConfirmAlert::ConfirmAlert(QWidget* parent, const Question& question, std::function<void()> confirmed,
                           std::function<void()> dismissed)
    : QMessageBox(parent) {
  houseSurface(*this);
  // The alert frees itself when closed, so the caller keeps no pointer to delete.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setWindowTitle(question.title);
  // The title bar may not show the title; the alert's heading always does.
  setText(question.title);
  if (!question.message.isEmpty()) setInformativeText(question.message);
  destructive_ = addButton(question.destructive, QMessageBox::DestructiveRole);
  cancel_ = addButton(QString::fromUtf8(texts::cancel), QMessageBox::RejectRole);
  // Return and Escape both land on Cancel, so neither key confirms.
  setDefaultButton(cancel_);
  setEscapeButton(cancel_);

  // The question stands out and the explanation reads as one; both keep a
  // readable measure rather than the box's narrowest.
  if (auto* heading = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    heading->setFont(House::system(13, QFont::DemiBold));
    heading->setMinimumWidth(kMeasure);
    HouseInk::follow(*heading, &House::Surface::text);
  }
  if (auto* detail = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    detail->setFont(House::system(11));
    detail->setMinimumWidth(kMeasure);
    HouseInk::follow(*detail, &House::Surface::text);
  }
  paintMark();
  QObject::connect(this, &QMessageBox::finished, this,
                   [this, confirmed = std::move(confirmed), dismissed = std::move(dismissed)] {
                     // Any close other than the destructive button, whether Cancel, Escape or
                     // closing the window, counts as dismissed; empty callbacks are skipped.
                     if (clickedButton() == destructive_) {
                       if (confirmed) confirmed();
                     } else if (dismissed) {
                       dismissed();
                     }
                   });
}

void ConfirmAlert::paintMark() {
  // The pixmap is sized in device pixels and tagged with the ratio, so at ratio 2 it holds twice
  // kMark pixels each way and stays sharp at kMark logical pixels.
  const qreal ratio = devicePixelRatioF();
  QPixmap mark(QSize(kMark, kMark) * ratio);
  mark.setDevicePixelRatio(ratio);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  Mark::paint(painter, QRectF(0, 0, kMark, kMark), House::surface(palette()).mark);
  painter.end();
  setIconPixmap(mark);
}

void ConfirmAlert::changeEvent(QEvent* event) {
  QMessageBox::changeEvent(event);
  // The mark's colour comes from the palette, so it is repainted after the base class has handled
  // the change.
  if (event->type() == QEvent::PaletteChange) paintMark();
}

}  // namespace tavelin::app
