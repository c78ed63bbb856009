/*
 * Builds the About pane: a centred column holding the lockup, a card of fact rows, the privacy
 * note, a status line for failed reveals and a footer of links. The constructor makes every widget
 * once and keeps pointers to the values that change. refresh() rewrites those values from the
 * environment, and it runs on each show, on each settings publication and from the version
 * copier's callback. Clicking the version row hands a version text to `copy_`. The two reveal
 * buttons pass a path to `revealFile`, which reports into the shared `revealStatus_` that
 * `revealLine_` displays.
 */
#include "ui/AboutPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <system_error>

#include <tavelin/lib.hpp>

#include "controllers/AboutFacts.hpp"
#include "controllers/AppVersion.hpp"
#include "controllers/settings/FileReveal.hpp"
#include "platform/OperatingSystem.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Core.hpp"
#include "ui/Brand.hpp"
#include "ui/Colophon.hpp"
#include "ui/FactRow.hpp"
#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/Lockup.hpp"
#include "ui/OutboundLink.hpp"
#include "ui/PathLabel.hpp"
#include "ui/RevealButton.hpp"
#include "ui/settings/PaneStatusLine.hpp"

namespace tavelin::app {
namespace {

// The pane's own words.
namespace texts {
constexpr const char* subtitle = "A tavelin for your desktop";
constexpr const char* version = "Version";
constexpr const char* copied = "Copied";
constexpr const char* copyHelp = "Copy the version, for a bug report";
constexpr const char* bindings = "Bindings";
constexpr const char* configuration = "Configuration";
constexpr const char* log = "Log";
constexpr const char* typeface = "Typeface";
constexpr const char* typefaceValue = "JetBrains Mono · SIL OFL 1.1";
constexpr const char* privacy1 = "Tavelin collects nothing and never goes online.";
constexpr const char* privacy2 = "Your bindings stay in one file on this computer.";
constexpr const char* privacyPolicy = "Privacy Policy";
}  // namespace texts

// Both overloads read UTF-8: C string literals from `texts`, and std::string facts from the
// controllers.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Plain text keeps a path or description containing '<' from being read as rich text. When `ink`
// is given, it receives the colour follower so refresh() can later switch the label between text
// and dim.
QLabel* factText(const QString& text, HouseInk** ink = nullptr) {
  auto* label = new QLabel(text);
  label->setFont(House::mono(11));
  label->setTextFormat(Qt::PlainText);
  HouseInk* follower = HouseInk::follow(*label, &House::Surface::text);
  if (ink) *ink = follower;
  return label;
}

// The facts' card: card colour, a hairline edge, hairlines between rows.
class FactsCard final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // A hairline goes under each direct FactRow except the last. Example: a 200-tall card with 3px
  // margins puts the last row's bottom at 196, and 198 < 196 fails. A middle row ending at 100
  // passes (102 < 196) and gets a line at y 101, inset 12 on each side.
  void paintEvent(QPaintEvent*) override {
    const House::Surface s = House::surface(palette());
    QPainter painter(this);
    House::paintCard(painter, rect(), 10, s);
    const auto rows = findChildren<FactRow*>(QString(), Qt::FindDirectChildrenOnly);
    for (const FactRow* row : rows) {
      if (row->geometry().bottom() + 2 < height() - 4) {
        painter.fillRect(QRect(12, row->geometry().bottom() + 1, width() - 24, 1), s.line);
      }
    }
  }
};

}  // namespace

// `copy_` is built with a callback that runs refresh(), so a copy changes the version row's text
// without other wiring.
AboutPane::AboutPane(Environment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)), copy_(environment_.main, environment_.pasteboard, [this] {
        refresh();
      }),
      revealStatus_(std::make_shared<PaneStatus>(environment_.main)) {
  houseSurface(*this);
  // The colophon and the privacy link both open addresses through the workspace.
  const auto open = [this](const std::string& url) { environment_.workspace.openURL(url); };

  auto* card = new FactsCard;
  card->setMaximumWidth(480);
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(0, 3, 0, 3);
  rows->setSpacing(0);

  // Empty until the first refresh(). `versionInk_` is filled here so refresh() can recolour the
  // text.
  versionValue_ = factText({}, &versionInk_);
  versionRow_ = new FactRow(q(texts::version), versionValue_, nullptr, true, card);
  versionRow_->setToolTip(q(texts::copyHelp));
  QObject::connect(versionRow_, &QAbstractButton::clicked, this, [this] { copyVersion(); });

  bindingsValue_ = factText({});
  configurationValue_ = new PathLabel;
  // The path is read at click time, so the button reveals the store's current path.
  revealConfiguration_ = new RevealButton([this] { reveal(configurationPath()); });
  logValue_ = new PathLabel;
  revealLog_ = new RevealButton([this] { reveal(environment_.logFile.string()); });

  rows->addWidget(versionRow_);
  rows->addWidget(new FactRow(q(texts::bindings), bindingsValue_, nullptr, false, card));
  rows->addWidget(new FactRow(q(texts::configuration), configurationValue_, revealConfiguration_, false, card));
  rows->addWidget(new FactRow(q(texts::log), logValue_, revealLog_, false, card));
  rows->addWidget(new FactRow(q(texts::typeface), factText(q(texts::typefaceValue)), nullptr, false, card));

  auto* privacy = new QLabel(q(texts::privacy1) + QLatin1Char('\n') + q(texts::privacy2));
  privacy->setFont(House::system(11));
  privacy->setAlignment(Qt::AlignHCenter);
  HouseInk::follow(*privacy, &House::Surface::dim);

  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(0, 0, 0, 0);
  footer->addWidget(new Colophon(std::nullopt, open));
  footer->addStretch(1);
  footer->addWidget(new OutboundLink(q(texts::privacyPolicy), brand::kPrivacyURL, open));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 14);
  column->setSpacing(0);
  column->addStretch(1);
  column->addWidget(new Lockup(30, q(texts::subtitle)), 0, Qt::AlignHCenter);
  column->addSpacing(22);
  column->addWidget(card, 0, Qt::AlignHCenter);
  // Together with the 480 maximum, this keeps the card between 380 and 480 wide.
  card->setMinimumWidth(380);
  column->addSpacing(16);
  column->addWidget(privacy, 0, Qt::AlignHCenter);
  column->addSpacing(8);
  // Qt owns this through the layout, but the destructor deletes it first.
  revealLine_ = new PaneStatusLine(*revealStatus_);
  column->addWidget(revealLine_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addLayout(footer);

  // Every settings publication re-reads all facts, including the bindings count. The subscription
  // lives as long as `settingsObserver_`.
  settingsObserver_ = environment_.core.published().subscribe([this](const Settings&) { refresh(); });
}

// The line watches the status, which goes with the pane's members, before
// Qt deletes the children.
AboutPane::~AboutPane() { delete revealLine_; }

std::string AboutPane::configurationPath() const { return environment_.core.store().path(); }

// A failure reaches the status line through the shared `revealStatus_`.
void AboutPane::reveal(const std::string& path) {
  revealFile(environment_.workspace, environment_.main, path, revealStatus_);
}

void AboutPane::refresh() {
  const AppVersion version = AppVersion::read(environment_.bundle);
  // While the copier reports a recent copy, the value reads "Copied" in the dim colour instead of
  // the version.
  if (copy_.copied()) {
    versionValue_->setText(q(texts::copied));
    versionInk_->setInk(&House::Surface::dim);
  } else {
    versionValue_->setText(q(AboutFacts::versionText(version, core_version())));
    versionInk_->setInk(&House::Surface::text);
  }
  // The accessible name repeats whatever the value shows, "Copied" included.
  versionRow_->setAccessibleName(q(texts::version) + QLatin1Char(' ') + versionValue_->text());

  bindingsValue_->setText(q(AboutFacts::bindingsText(environment_.core.settings())));

  const std::string configuration = configurationPath();
  // The shown text has the home folder folded to "~". The full path is passed alongside it.
  configurationValue_->setPath(q(AboutFacts::foldPath(configuration, environment_.home)), q(configuration));
  const std::string log = environment_.logFile.string();
  logValue_->setPath(q(AboutFacts::foldPath(log, environment_.home)), q(log));
  // The error_code overload makes an unreadable location count as missing instead of throwing. A
  // log not yet written leaves its reveal button disabled.
  std::error_code error;
  revealLog_->setEnabled(std::filesystem::exists(environment_.logFile, error));
}

// Each show re-reads the facts, so a reopened pane never shows stale paths or counts.
void AboutPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// The copied text adds the core version and the operating system's description to the app version.
void AboutPane::copyVersion() {
  const AppVersion version = AppVersion::read(environment_.bundle);
  copy_.copy(AboutFacts::copyText(version, core_version(), environment_.system.versionDescription()));
}

}  // namespace tavelin::app
