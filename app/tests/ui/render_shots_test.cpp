// Renders the house views to PNG files for a person to look at, in dark and
// light: the typing window, a gallery of the shared controls, the About
// pane, the controls of the settings panes, the editor sheets, the alerts,
// the settings window on each of its tabs, and the Terminal, Permissions and
// first-run Sequences panes. Runs only when TAVELIN_SHOTS_DIR names a folder
// to write to.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"

#include <map>
#include "platform/OperatingSystem.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/FirstRunDefaults.hpp"
#include "controllers/PermissionController.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"
#include "ui/QtTypingWindow.hpp"
#include "runtime/SequenceSession.hpp"
#include "ui/AboutPane.hpp"
#include "ui/Appearance.hpp"
#include "ui/Colophon.hpp"
#include "ui/DetailRow.hpp"
#include "ui/FactRow.hpp"
#include "ui/Eyebrow.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseRow.hpp"
#include "ui/HouseSegmented.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/HouseSwitch.hpp"
#include "ui/Lockup.hpp"
#include "ui/MainView.hpp"
#include "ui/MenuBarPanel.hpp"
#include "ui/Mark.hpp"
#include "ui/OutboundLink.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/RevealButton.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/TrayIcon.hpp"
#include "ui/settings/ActionEditor.hpp"
// The General, Sequences and Global keys panes and their sheets.
#include "controllers/settings/GeneralPaneModel.hpp"
#include "controllers/settings/GlobalKeyEditor.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "controllers/settings/SequenceEditor.hpp"
#include "controllers/settings/SequencesPaneModel.hpp"
#include "ui/settings/GeneralPane.hpp"
#include "ui/settings/GlobalKeyEditorSheet.hpp"
#include "ui/settings/GlobalKeysPane.hpp"
#include "ui/settings/SequenceEditorSheet.hpp"
#include "ui/settings/SequencesPane.hpp"
#include <QMessageBox>

#include "platform/linux/qt/QtDialogs.hpp"
#include "ui/Rule.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/SettingsPane.hpp"
#include "ui/settings/Sheet.hpp"
#include "ui/settings/StatusSentence.hpp"
#include "ui/settings/QtSettingsWindowFactory.hpp"
#include "ui/settings/SettingsPanes.hpp"
#include "ui/settings/SettingsToolbar.hpp"
#include "ui/settings/SettingsWindowView.hpp"
#include "fakes/FakeApplicationFiles.hpp"
#include "platform/linux/qt/DesktopIcons.hpp"
#include "ui/settings/PermissionsPane.hpp"
#include "ui/settings/TerminalPane.hpp"
#include "ui/settings/TerminalRow.hpp"

namespace tavelin::app {
namespace {

// Returns nothing when TAVELIN_SHOTS_DIR is unset or empty, which makes every Shots test skip.
// Otherwise it creates the folder with any missing parents, so a fresh path works, and returns it.
std::optional<std::filesystem::path> shotsFolder() {
  const QByteArray folder = qgetenv("TAVELIN_SHOTS_DIR");
  if (folder.isEmpty()) return std::nullopt;
  std::filesystem::create_directories(folder.toStdString());
  return std::filesystem::path(folder.toStdString());
}

// The predicate never holds, so the loop always runs for the full 30 ms. That time lets queued
// layout, style and paint work land before a grab.
void settle() { testing::processEventsUntil([] { return false; }, std::chrono::milliseconds(30)); }

// The widget over a plain desktop of `backdrop`, as a compositing manager
// would show it.
// With `zoom`, also the bottom-right corner four times as large, to see
// the edge, the corner and the shadow pixel by pixel.
void shoot(QWidget& widget, const std::filesystem::path& file, QColor backdrop, bool zoom = false) {
  // Settling first matters because callers often switch the appearance just before shooting, and
  // the repaint for that change is still queued.
  settle();
  // A grab keeps transparent pixels, such as rounded corners and shadows, so it is laid over a
  // filled backdrop below rather than saved as it is.
  const QImage shot = widget.grab().toImage();
  QImage out(shot.size(), QImage::Format_ARGB32);
  // The output copies the grab's device pixel ratio so that drawImage at (0, 0) covers it one to
  // one. At a ratio of 2, a 1200×800 grab is 600×400 logical pixels. If the backdrop image had a
  // ratio of 1, the grab would fill only its top-left 600×400 pixels.
  out.setDevicePixelRatio(shot.devicePixelRatio());
  out.fill(backdrop);
  QPainter painter(&out);
  painter.drawImage(0, 0, shot);
  painter.end();
  // The assertion streams the path on failure. Because ASSERT returns from shoot only, the calling
  // test continues with its next shot.
  ASSERT_TRUE(out.save(QString::fromStdString(file.string()))) << file;
  if (zoom) {
    // Takes the bottom-right 100×70 device pixels and scales them to 400×280, four times in each
    // direction. It uses out's pixel size, not the widget's logical size.
    const QImage corner = out.copy(out.width() - 100, out.height() - 70, 100, 70).scaled(400, 280);
    std::filesystem::path zoomed = file;
    // The corner shot is written beside the main file under the same stem. For example,
    // typing-list-dark.png gets typing-list-dark-corner.png.
    zoomed.replace_filename(file.stem().string() + "-corner.png");
    ASSERT_TRUE(corner.save(QString::fromStdString(zoomed.string())));
  }
}

// A rows of HouseRow backgrounds in its four states.
class RowSamples final : public QWidget {
 public:
  // Four rows of 30 pixels each give 120, matching the loop in paintEvent.
  QSize sizeHint() const override { return {300, 4 * 30}; }

 protected:
  // Paints each row's background through HouseRow::paint with that row's three flags, then writes
  // its label on top, stacking the rows 30 pixels apart from the top.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Each entry pairs a label with the selected, hovered and active flags passed to
    // HouseRow::paint, in that order.
    const struct {
      const char* label;
      bool selected, hovered, active;
    } rows[] = {{"selected", true, false, true}, {"selected, inactive window", true, false, false},
                {"hovered", false, true, true}, {"plain", false, false, true}};
    int y = 0;
    for (const auto& row : rows) {
      const QRect r(0, y, width(), 30);
      HouseRow::paint(painter, r, palette(), row.selected, row.hovered, row.active);
      // The text colour comes from the house surface for the current palette, so the labels follow
      // the appearance as the row backgrounds do.
      painter.setPen(House::surface(palette()).text);
      painter.setFont(House::system(12));
      // The label is inset by the row's own padding and centred vertically, so it sits where a
      // real row's text would.
      painter.drawText(r.marginsRemoved(HouseRow::kPadding), Qt::AlignVCenter, QString::fromLatin1(row.label));
      y += 30;
    }
  }
};

// Gives every test a shots folder or skips it, and puts the appearance back to System afterwards.
class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = shotsFolder();
    // GTEST_SKIP in SetUp skips the test body, so no test reaches a dereference of an empty
    // folder.
    if (!folder) GTEST_SKIP() << "set TAVELIN_SHOTS_DIR to render the views";
  }
  void TearDown() override {
    // Each test leaves the appearance on Dark or Light. This restores System so the next test, in
    // this file or another, starts from the default, and settles so the change is applied before
    // teardown ends.
    setAppearance(Appearance::System);
    settle();
  }
  // One backdrop grey per appearance, standing for the desktop behind the shot.
  static QColor desktop(bool dark) { return dark ? QColor(0x3B, 0x3F, 0x45) : QColor(0xF2, 0xF2, 0xF2); }

  // Set in SetUp. Tests use *folder freely because SetUp has already skipped any test that finds
  // it empty.
  std::optional<std::filesystem::path> folder;
};

// Renders the typing window in each view type and appearance, plus a partly typed state without
// compositing and a nearly complete long sequence.
TEST_F(Shots, TypingWindow) {
  testing::TempCore temp;
  Core& core = *temp.core;
  // A sequence with a 28-key trigger tests how long typed keys fit. The next one tests a long
  // description.
  ASSERT_TRUE(core.store().upsert_sequence(
      {new_identifier(), "wqrstuvxyzabcdefghijklmnop12", "A sequence with very long keys", {KeyAction::Command{"true"}}}));
  ASSERT_TRUE(core.store().upsert_sequence({new_identifier(), "an", "Open the project notes and the daily log side by side",
                                            {KeyAction::Command{"true"}}}));
  // The store's settings, now holding both sequences, are adopted into the core before the session
  // and view are built on it.
  core.adopt(core.store().settings());
  testing::RecordedRuns ran;
  // The session runs on the temp core's manual clock, and its runs go to the recorded runner
  // rather than being carried out.
  auto session = SequenceSession::make(core, temp.clock, ran.runner());
  auto* view = new MainView(session, core, {});
  QtTypingWindow window(view, {600, 400}, TypingWindowStyle{}, {});
  window.show();

  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    const std::string look = dark ? "dark" : "light";
    // Resetting at the start of each appearance clears the keys typed in the previous pass.
    // Without it, the second pass would begin at the long typed state.
    session->reset();
    for (const ViewType type : {ViewType::List, ViewType::Grid, ViewType::Compact}) {
      // set_view_type returns the updated settings, which are adopted so the view switches layout
      // before the shot.
      core.adopt(*core.store().set_view_type(type));
      const std::string name = type == ViewType::List ? "list" : type == ViewType::Grid ? "grid" : "compact";
      window.applyChrome(true);
      // Only the list view also gets a corner close-up.
      shoot(window, *folder / ("typing-" + name + "-" + look + ".png"), desktop(dark), type == ViewType::List);
    }
    core.adopt(*core.store().set_view_type(ViewType::List));
    // "w" is the first key of the long sequence, so this shows a partial match in the list view.
    session->press("w");
    // With chrome off, the shot goes over plain black or white rather than the desktop grey. This
    // stands for a desktop without a compositor.
    window.applyChrome(false);
    shoot(window, *folder / ("typing-list-w-no-compositor-" + look + ".png"), dark ? QColor(Qt::black) : QColor(Qt::white),
          true);
    // Combined with the "w" already typed, these 25 keys make 26 of the sequence's 28, so it stays
    // pending rather than completing. The range-for over std::string skips the terminator.
    for (const char key : std::string("qrstuvxyzabcdefghijklmnop")) session->press(std::string(1, key));
    window.applyChrome(true);
    shoot(window, *folder / ("typing-long-typed-" + look + ".png"), desktop(dark));
  }
}

// Lays out one sample of each shared control in two columns and shoots it in both appearances,
// with one text field holding keyboard focus.
TEST_F(Shots, Gallery) {
  QWidget gallery;
  // The bare widget is given the house surface so the controls are shown on the background they
  // are designed for.
  houseSurface(gallery);
  auto* grid = new QGridLayout(&gallery);
  grid->setContentsMargins(20, 20, 20, 20);
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(12);

  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  left->addWidget(new Eyebrow(QStringLiteral("Shared controls")));
  auto* statuses = new QHBoxLayout;
  // One label for each status, so all their colours can be compared side by side.
  for (const Status s : {Status::waiting, Status::unmatched, Status::ran, Status::failed, Status::blocked, Status::granted,
                         Status::off}) {
    statuses->addWidget(new StatusLabel(s));
  }
  statuses->addStretch(1);
  left->addLayout(statuses);
  left->addWidget(new DetailRow(QStringLiteral("Chord"), DetailRow::valueText(QStringLiteral("Alt+Space"))));
  // The segments are (id, title) pairs. The 1 selects "Dark" initially.
  left->addWidget(new HouseSegmented({{0, QStringLiteral("System")}, {1, QStringLiteral("Dark")}, {2, QStringLiteral("Light")}},
                                     1, {}));
  // The constructor's string is shown only while the field is empty, which is why this field is
  // left empty.
  auto* empty = new HouseTextField(QStringLiteral("org.gnome.Nautilus"));
  auto* focused = new HouseTextField(QStringLiteral("date"));
  focused->setText(QStringLiteral("open -a Safari"));
  left->addWidget(empty);
  left->addWidget(focused);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("Save"));
  HousePrimaryButtonStyle::apply(*save);
  // A second primary button, disabled, shows the disabled primary style next to the enabled one.
  auto* saveOff = new QPushButton(QStringLiteral("Save"));
  HousePrimaryButtonStyle::apply(*saveOff);
  saveOff->setEnabled(false);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  HouseSecondaryButtonStyle::apply(*cancel);
  auto* quiet = new QPushButton(QStringLiteral("Reset to defaults"));
  HouseQuietButtonStyle::apply(*quiet);
  for (QPushButton* b : {save, saveOff, cancel, quiet}) buttons->addWidget(b);
  buttons->addStretch(1);
  left->addLayout(buttons);
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  right->setSpacing(10);
  auto* picker = new QComboBox;
  picker->addItems({QStringLiteral("Application"), QStringLiteral("Window"), QStringLiteral("Command")});
  right->addWidget(picker);
  auto* script = new QPlainTextEdit;
  script->setFont(House::mono(12));
  // Twelve lines in a box 92 pixels high are more than fit, so the shot also shows the scroll bar.
  script->setFixedHeight(92);
  QString lines;
  for (int i = 1; i <= 12; ++i) lines += QStringLiteral("tell application \"Finder\" to beep %1\n").arg(i);
  script->setPlainText(lines);
  right->addWidget(script);
  right->addWidget(new RowSamples);
  auto* brand = new QHBoxLayout;
  brand->addWidget(new Mark(28));
  brand->addWidget(new Lockup(15));
  brand->addStretch(1);
  // One reveal button is enabled and one disabled, to compare the two states.
  brand->addWidget(new RevealButton({}));
  auto* revealOff = new RevealButton({});
  revealOff->setEnabled(false);
  brand->addWidget(revealOff);
  right->addLayout(brand);
  auto* links = new QHBoxLayout;
  links->addWidget(new Colophon(QStringLiteral("2.7.1"), {}));
  links->addStretch(1);
  links->addWidget(new OutboundLink(QStringLiteral("Privacy Policy"), "https://tavelin.org/privacy", {}));
  right->addLayout(links);
  right->addStretch(1);

  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  gallery.resize(760, 420);
  gallery.show();
  gallery.activateWindow();
  // TabFocusReason makes the field draw its keyboard focus ring. The wait gives up after a second
  // without failing, so the shot is taken either way.
  focused->setFocus(Qt::TabFocusReason);
  testing::processEventsUntil([&] { return focused->hasFocus(); }, std::chrono::seconds(1));

  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(gallery, *folder / (std::string("gallery-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }
}

// A fixed description keeps the About shots the same on every machine that renders them.
struct FixedSystem final : OperatingSystem {
  std::string versionDescription() const override { return "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0"; }
};

TEST_F(Shots, AboutPane) {
  testing::TempCore temp;
  testing::FakeBundle bundle;
  // The bundle reports the core's own version with a fixed build number, so the version row shows
  // known text.
  bundle.version = core_version();
  bundle.build = "42";
  FixedSystem system;
  testing::FakeDesktop workspace;
  QtPasteboard pasteboard;
  // The temp folder's parent stands in as home, so the log path below lies inside it.
  const std::string home = temp.folder.path().parent_path().string();
  AboutPane pane({*temp.core, bundle, system, workspace, temp.clock, pasteboard,
                  temp.folder.path() / "Library" / "Logs" / "Tavelin.log", home});
  pane.resize(600, 480);
  pane.show();
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(pane, *folder / (std::string("about-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }
  // The hand sign and the mark, large.
  const QImage whole = pane.grab().toImage();
  // The crop is in the grab's device pixels: 60×24 starting 16 from the left and 34 above the
  // bottom, scaled six times to 360×144.
  ASSERT_TRUE(whole.copy(16, whole.height() - 34, 60, 24).scaled(360, 144).save(
      QString::fromStdString((*folder / "about-colophon-zoom.png").string())));
  // The loop above ended on Light, which is why this shot after clicking the version row is named
  // light.
  pane.versionRow().click();
  shoot(pane, *folder / "about-copied-light.png", Shots::desktop(false));
}

// The tray panel granted (opening at login) and blocked, with a highlighted
// row; blocked also with a refused login switch; and the tray's two images, large.
TEST_F(Shots, TrayPanel) {
  // Every fake and controller is rebuilt in each pass, so the blocked pass inherits nothing from
  // the granted one.
  for (const bool granted : {true, false}) {
    testing::TempCore temp;
    testing::FakePermissionProbe probe;
    // Only the granted pass grants anything. The blocked pass keeps the probe's initial results.
    if (granted) probe.grantAll();
    testing::FakeDesktop workspace;
    testing::FakeBundle bundle;
    testing::FakeLoginService loginService;
    if (granted) loginService.current = LoginServiceStatus::enabled;  // the switch on
    // This key monitor turns every Qt key event into no key event at all.
    QtKeyMonitors keys{[](const QKeyEvent&) { return std::optional<KeyEvent>(); }};
    const auto permissions = PermissionController::start({probe, workspace, bundle, temp.clock});
    const auto login = LoginItem::start(loginService, workspace);
    const auto model = MenuBarPanelModel::make({*temp.core, *permissions, *login, workspace, temp.clock, keys, {}, {}, {}});
    MenuBarPanel panel({model, *temp.core, *permissions, *login, QStringLiteral("2.7.1"), {}});
    // The panel opens against a 22-pixel square near the top of the screen, the size of a tray
    // icon.
    panel.popUp(QRect(900, 0, 22, 22));
    model->hover(MenuBarPanelModel::Item::settings);
    const std::string state = granted ? "granted" : "blocked";
    for (const bool dark : {true, false}) {
      setAppearance(dark ? Appearance::Dark : Appearance::Light);
      shoot(panel, *folder / ("tray-panel-" + state + "-" + (dark ? "dark" : "light") + ".png"), desktop(dark));
    }
    // The loop ended on Light, so the first refused shot is light and Dark is then set by hand.
    // The refusal is set before perform, so the switch's attempt to register fails.
    if (!granted) {
      loginService.refusal = "The login item could not be registered: the autostart folder is read-only.";
      model->perform(MenuBarPanelModel::Item::login);
      model->hover(MenuBarPanelModel::Item::login);
      shoot(panel, *folder / "tray-panel-login-refused-light.png", desktop(false));
      setAppearance(Appearance::Dark);
      shoot(panel, *folder / "tray-panel-login-refused-dark.png", desktop(true));
    }
    panel.hide();
  }
  // Width 2·64 + 3·8 = 152 and height 64 + 16 = 80 fit two 64-pixel icons with 8-pixel margins.
  // The faint icon starts at 8 + 64 + 8 = 80.
  QImage icons(2 * 64 + 3 * 8, 64 + 16, QImage::Format_ARGB32);
  for (const bool dark : {true, false}) {
    // Filling again in each appearance clears the previous pass's icons before repainting.
    icons.fill(desktop(dark));
    QPainter painter(&icons);
    TrayIcon::whole().paint(&painter, QRect(8, 8, 64, 64));
    TrayIcon::faint().paint(&painter, QRect(80, 8, 64, 64));
    painter.end();
    ASSERT_TRUE(icons.save(QString::fromStdString((*folder / (std::string("tray-icons-") + (dark ? "dark" : "light") + ".png")).string())));
  }
}

// What the settings' chord fields need: a real hot-key controller on a fake
// facility, over a real configuration.
struct ChordFields {
  // The members are constructed in declaration order, so temp and the fakes already exist when
  // hotkeys is built and when this body applies the settings.
  ChordFields() { hotkeys.apply(temp.core->settings()); }
  // Each call makes a separate recorder over the shared fakes. It does not suspend activation, and
  // it starts with the given chord; two nullopts leave the field empty.
  std::shared_ptr<HotkeyRecorder> recorder(std::optional<std::uint32_t> keyCode, std::optional<std::uint32_t> modifiers) {
    auto made = HotkeyRecorder::make({.keyMonitors = monitors, .core = *temp.core, .hotkeys = hotkeys, .suspendsActivation = false, .recorded = {}});
    made->setChord(keyCode, modifiers);
    return made;
  }
  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors monitors;
  testing::FakeHotkeyService service;
  // Key actions handed to this controller are ignored.
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
};

// Builds one settings pane holding a chord field, a recording field, the size row, a failure
// sentence, a script editor and a status line, then shoots it in both appearances.
TEST_F(Shots, SettingsControls) {
  ChordFields chords;
  PaneStatus status(chords.temp.clock);
  SettingsPane pane(QStringLiteral("Every change is saved as it is made, to one file you can also edit by hand"));
  QVBoxLayout& activation = pane.addSection(QStringLiteral("activation"));
  activation.addWidget(new LabelledRow(QStringLiteral("Hotkey"), new HotkeyField(chords.recorder(49, option_key), {}),
                                       LabelledRow::Alignment::top));
  activation.addWidget(new Hint(QStringLiteral("Shows and hides the Tavelin window.")));
  auto recording = chords.recorder(std::nullopt, std::nullopt);
  activation.addWidget(
      new LabelledRow(QStringLiteral("Recording"), new HotkeyField(recording, {}), LabelledRow::Alignment::top));
  pane.addDivider();
  QVBoxLayout& window = pane.addSection(QStringLiteral("window"));
  auto* size = new QWidget;
  auto* sizeRow = new QHBoxLayout(size);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  sizeRow->setSpacing(8);
  auto* width = new HouseTextField(QStringLiteral("600"));
  // Each field is 70 pixels for its text plus the ring room on both sides, so the focus ring is
  // not clipped.
  width->setFixedWidth(70 + 2 * HouseStyle::kRingRoom);
  width->setText(QStringLiteral("720"));
  auto* height = new HouseTextField(QStringLiteral("400"));
  height->setFixedWidth(70 + 2 * HouseStyle::kRingRoom);
  auto* by = new QLabel(QStringLiteral("×"));
  auto* apply = new QPushButton(QStringLiteral("Apply"));
  HouseSecondaryButtonStyle::apply(*apply);
  for (QWidget* w : std::initializer_list<QWidget*>{width, by, height, apply}) sizeRow->addWidget(w);
  window.addWidget(new LabelledRow(QStringLiteral("Size"), size));
  window.addWidget(new Hint(QStringLiteral("At least 300×200.")));
  // The long failure sentence shows how wrapped status text aligns to the top of its row.
  window.addWidget(new StatusSentence(Status::failed,
                                      QStringLiteral("The previous configuration could not be read. It was kept at "
                                                     "config.broken-20261212-140000.json and Tavelin started from the "
                                                     "defaults."),
                                      Qt::AlignTop));
  pane.addDivider();
  QVBoxLayout& script = pane.addSection(QStringLiteral("script"));
  // A three-line script shows how the action editor lays out multi-line text.
  ActionDraft draft(KeyAction{KeyAction::AppleScript{"tell application \"Finder\"\n  activate\nend tell"}});
  script.addWidget(new ActionEditor(draft, chords.temp.dialogs, {}));
  pane.column().addWidget(new PaneStatusLine(status));
  // The status message is given before the first shot, so the status line has something to show.
  status.say(Status::ran, "Activation is now Ctrl+Space.", PaneStatus::successLinger);
  pane.resize(560, 640);
  pane.show();
  // Recording is started after show, and one event is fed in, so the field is shot mid-recording.
  recording->start();
  recording->record({0, shift_key, "A", "a"});

  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(pane, *folder / (std::string("settings-controls-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }
  // Recording is stopped before the recorder and its field go away.
  recording->stop();
}

// Each house control as the keyboard finds it: unfocused, focused with the
// keyboard, and selected (chosen, on or recording) where it can be, twice as
// large, one sheet per appearance.
TEST_F(Shots, FocusRings) {
  // For each control, takes up to three grabs: unfocused, focused by Tab, and selected without
  // focus. It lays them on one sheet per appearance, scaled up twice.
  ChordFields chords;
  QWidget window;
  houseSurface(window);
  auto* column = new QVBoxLayout(&window);
  struct Sample {
    QString label;
    QWidget* control;
    std::function<void()> select;    // shows the third state; none: no such state
    std::function<void()> unselect;
  };
  std::vector<Sample> samples;
  // Each control is added to the column left-aligned and also kept as a sample. Controls given no
  // select function get an empty third grab.
  const auto add = [&](const QString& label, QWidget* control, std::function<void()> select = {},
                       std::function<void()> unselect = {}) {
    column->addWidget(control, 0, Qt::AlignLeft);
    samples.push_back({label, control, std::move(select), std::move(unselect)});
  };
  auto* save = new QPushButton(QStringLiteral("Save"));
  HousePrimaryButtonStyle::apply(*save);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  HouseSecondaryButtonStyle::apply(*cancel);
  auto* quiet = new QPushButton(QStringLiteral("Reset to defaults"));
  HouseQuietButtonStyle::apply(*quiet);
  auto* theme = new HouseSegmented({{0, QStringLiteral("System")}, {1, QStringLiteral("Dark")}, {2, QStringLiteral("Light")}}, 1, {});
  theme->setFixedWidth(260);
  auto recorder = chords.recorder(49, option_key);
  auto* chord = new HotkeyField(recorder, {});
  auto* login = new HouseSwitch(QStringLiteral("Open at login"));
  auto* picker = new QComboBox;
  picker->addItems({QStringLiteral("Application"), QStringLiteral("Window")});
  auto* field = new HouseTextField(QStringLiteral("wh"));
  field->setFixedWidth(160);
  auto* link = new OutboundLink(QStringLiteral("Privacy Policy"), "https://tavelin.org/privacy", {});
  auto* reveal = new RevealButton({});
  auto* tabs = new SettingsToolbar;
  add(QStringLiteral("primary"), save);
  add(QStringLiteral("secondary"), cancel);
  add(QStringLiteral("quiet"), quiet);
  add(QStringLiteral("segments"), theme);
  // For the chord field, the selected state is a running recording, and unselect stops it.
  add(QStringLiteral("chord"), chord, [&] { recorder->start(); }, [&] { recorder->stop(); });
  add(QStringLiteral("switch"), login, [&] { login->setChecked(true); }, [&] { login->setChecked(false); });
  add(QStringLiteral("picker"), picker);
  add(QStringLiteral("field"), field);
  add(QStringLiteral("link"), link);
  add(QStringLiteral("reveal"), reveal);
  add(QStringLiteral("tabs"), tabs);
  // A focus sink outside the samples. Moving focus here is what gives each control its unfocused
  // and selected-but-unfocused grabs.
  auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"));
  column->addWidget(elsewhere);
  window.show();
  window.activateWindow();
  // Focus set in an inactive window does not show, so the grabs wait for activation.
  testing::processEventsUntil([&] { return window.isActiveWindow(); });

  // A segmented control takes focus on its selected segment. Other controls hand focus to their
  // focus proxy when they have one.
  const auto focusTarget = [](QWidget* control) -> QWidget* {
    if (auto* segmented = dynamic_cast<HouseSegmented*>(control)) return segmented->segment(segmented->selection());
    return control->focusProxy() ? control->focusProxy() : control;
  };
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    const House::Surface s = House::surface(dark);
    const int labelWidth = 90, gap = 16, rowGap = 10;
    std::vector<std::array<QImage, 3>> shots;
    int width = 0, height = 0;
    for (const Sample& sample : samples) {
      std::array<QImage, 3> row;
      // Focus goes elsewhere before each grab, so the previous control's ring is gone.
      elsewhere->setFocus(Qt::TabFocusReason);
      settle();
      row[0] = sample.control->grab().toImage();
      focusTarget(sample.control)->setFocus(Qt::TabFocusReason);
      settle();
      row[1] = sample.control->grab().toImage();
      if (sample.select) {
        elsewhere->setFocus(Qt::TabFocusReason);
        // The select happens after focus has left, so the third grab shows the selected state
        // alone. Unselect then resets the control for the other appearance.
        sample.select();
        settle();
        row[2] = sample.control->grab().toImage();
        sample.unselect();
      }
      // Columns are sized by the unfocused grab. For example, labels of 90 and a 100-pixel control
      // give 90 + 3·(100 + 16) = 438. The widest row sets the sheet.
      width = std::max(width, labelWidth + 3 * (row[0].width() + gap));
      height += row[0].height() + rowGap;
      shots.push_back(row);
    }
    // A gap is added on every side. The height already includes each row's trailing row gap.
    QImage sheet(width + 2 * gap, height + 2 * gap, QImage::Format_ARGB32);
    sheet.fill(s.canvas);
    QPainter painter(&sheet);
    painter.setFont(House::system(11));
    int y = gap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      painter.setPen(s.dim);
      painter.drawText(QRect(gap, y, labelWidth, shots[i][0].height()), Qt::AlignVCenter, samples[i].label);
      int x = gap + labelWidth;
      for (const QImage& shot : shots[i]) {
        // Samples without a third state leave a null image. Its column is still reserved, so the
        // rows stay aligned.
        if (!shot.isNull()) painter.drawImage(x, y, shot);
        x += shots[i][0].width() + gap;
      }
      y += shots[i][0].height() + rowGap;
    }
    painter.end();
    const std::filesystem::path file = *folder / (std::string("focus-") + (dark ? "dark" : "light") + ".png");
    // Fast transformation doubles the pixels without smoothing, so ring edges stay crisp when
    // zoomed.
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QString::fromStdString(file.string())));
  }
}

// Shoots a hand-built sequence sheet with a save button that can be pressed, a global key sheet
// whose save cannot be pressed, and a confirmation alert over a house window.
TEST_F(Shots, EditorSheetAndAlert) {
  ChordFields chords;
  // The sheet has no parent. Its size, title and save button label are given here.
  Sheet sheet(nullptr, {520, 430}, QStringLiteral("new sequence"), QStringLiteral("Save"));
  auto* keys = new HouseTextField(QStringLiteral("wh"));
  keys->setFixedWidth(140 + 2 * HouseStyle::kRingRoom);
  keys->setText(QStringLiteral("w"));
  sheet.body().addWidget(new LabelledRow(QStringLiteral("Keys"), keys));
  sheet.body().addWidget(new Hint(QStringLiteral("Typed in order. A space is a key like any other.")));
  sheet.body().addWidget(new LabelledRow(QStringLiteral("Description"), new HouseTextField(QStringLiteral("Move window left"))));
  sheet.body().addWidget(new Rule);
  ActionDraft draft;
  draft.appIdentifier = "com.apple.Safari";
  auto* editor = new ActionEditor(draft, chords.temp.dialogs, {});
  sheet.body().addWidget(editor);
  sheet.body().addWidget(new StatusSentence(
      Status::failed, QStringLiteral("w begins wh (Move Left): the shorter one would always fire first.")));
  // Save can be pressed here, while the global sheet below has it off, so both button states are
  // covered.
  sheet.setCanSave(true);
  sheet.show();
  keys->setFocus(Qt::TabFocusReason);
  // Focus is waited for up to a second, so the keys field shows its ring in both shots.
  testing::processEventsUntil([&] { return keys->hasFocus(); }, std::chrono::seconds(1));
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(sheet, *folder / (std::string("sheet-sequence-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }

  // The global key editor's sheet: a chord field first, a window move below.
  Sheet global(nullptr, {520, 460}, QStringLiteral("new global key"), QStringLiteral("Save"));
  global.body().addWidget(new LabelledRow(QStringLiteral("Hotkey"), new HotkeyField(chords.recorder(std::nullopt, std::nullopt), {}),
                                          LabelledRow::Alignment::top));
  auto* description = new HouseTextField(QStringLiteral("Mute the microphone"));
  description->setText(QStringLiteral("Move Right"));
  global.body().addWidget(new LabelledRow(QStringLiteral("Description"), description));
  global.body().addWidget(new Rule);
  global.body().addWidget(
      new ActionEditor(ActionDraft(KeyAction{KeyAction::Window{WindowAction::MoveRight}}), chords.temp.dialogs, {}));
  // The global key sheet's save button is off, so it shows the disabled primary style.
  global.setCanSave(false);
  global.show();
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(global, *folder / (std::string("sheet-global-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }

  // The alert as the app puts it up: a title longer than a short question.
  QWidget parent;
  // A house-styled parent is shown first, so the alert opens over a window as it would in the app.
  houseSurface(parent);
  parent.resize(520, 300);
  parent.show();
  const auto alert = QtDialogs::confirmationBox(
      {"Delete Open the calculator of this desktop?", "c will no longer be bound. This cannot be undone.", "Delete"},
      &parent);
  alert->show();
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(*alert, *folder / (std::string("alert-") + (dark ? "dark" : "light") + ".png"), desktop(dark));
  }
  alert->close();
}

// Builds the real settings window through its factory, with every pane on fakes, and shoots each
// tab in both appearances. It ends with a zoomed, focused strip of the tabs.
TEST_F(Shots, SettingsWindow) {
  testing::TempCore temp;
  testing::FakeBundle bundle;
  bundle.version = core_version();
  bundle.build = "42";
  FixedSystem system;
  testing::FakeDesktop workspace;
  QtPasteboard pasteboard;
  // The temp folder's parent stands in as home, as in the About test.
  const std::string home = temp.folder.path().parent_path().string();
  testing::FakeApplicationFiles files;
  testing::RecordedRuns runs;
  testing::FakePermissionProbe probe;
  const auto permissions = PermissionController::start({probe, workspace, bundle, temp.clock});
  SettingsPanes panes({.about = {*temp.core, bundle, system, workspace, temp.clock, pasteboard,
                                 temp.folder.path() / "Library" / "Logs" / "Tavelin.log", home},
                       .terminal = TerminalPane::Environment{
                           .model = {.core = *temp.core, .workspace = workspace, .applicationFiles = files,
                                     .bundle = bundle, .dialogs = temp.dialogs, .main = temp.clock,
                                     .run = runs.runner()},
                           .icon = DesktopIcons::iconAt},
                       .permissions = PermissionsPane::Environment{*permissions}});
  QtSettingsWindowFactory factory(panes);
  auto window = factory.build({"Tavelin Settings", {600, 500}, {520, 420}}, {});
  // A reference dynamic_cast throws std::bad_cast if the factory returns another type, failing the
  // test.
  auto& view = dynamic_cast<SettingsWindowView&>(*window);
  view.show();
  view.activateWindow();
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    for (const SettingsTab tab : allSettingsTabs) {
      view.selectTab(tab);
      // Files are named by each tab's symbol and the appearance.
      const std::string name = "settings-" + std::string(settingsTabSymbol(tab)) + (dark ? "-dark" : "-light");
      shoot(view, *folder / (name + ".png"), desktop(dark));
    }
  }
  // The tabs large, with the keyboard's focus on them.
  setAppearance(Appearance::Dark);
  // The tabs are shot with Global keys selected and the keyboard on the toolbar.
  view.selectTab(SettingsTab::global);
  view.toolbar().setFocus(Qt::TabFocusReason);
  // This flag makes the focus look as if it arrived by keyboard navigation, so the toolbar draws
  // its ring.
  view.setAttribute(Qt::WA_KeyboardFocusChange);
  settle();
  // Only the top strip, as tall as the toolbar, is grabbed. The rect is in the view's logical
  // coordinates.
  const QImage bar = view.grab(QRect(0, 0, view.width(), SettingsToolbar::kHeight)).toImage();
  const std::filesystem::path zoomed = *folder / "settings-tabs-zoom-dark.png";
  ASSERT_TRUE(bar.scaled(bar.size() * 2).save(QString::fromStdString(zoomed.string())));
}

// The Terminal pane as a Debian desktop with several terminals shows it:
// each listed by its entry's Name (the icons are the machine's, where it has
// those entries), kitty the default and the system's default terminal (xterm
// here) the fallback; then a default that is gone, a drag over the list, and
// a test on its way.
TEST_F(Shots, TerminalPane) {
  // Sets up a desktop with several terminal entries and a default terminal, then shoots the pane
  // in four states, each in both appearances.
  testing::TempCore temp;
  testing::FakeBundle bundle;
  testing::FakeDesktop workspace;
  testing::FakeApplicationFiles files;
  testing::RecordedRuns runs;
  const std::string entries = "/usr/share/applications/";
  const std::string xterm = entries + "debian-xterm.desktop";
  // The fallback terminal's entry is installed under this identifier and given its shown name.
  // Unlike the others, it gets no program path and is not added to the terminals found.
  workspace.install("com.apple.Terminal", xterm);
  workspace.applicationNames[xterm] = "XTerm";
  const struct {
    const char* id;
    const char* name;
  } installed[] = {{"kitty", "kitty"},
                   {"Alacritty", "Alacritty"},
                   {"lxterminal", "LXTerminal"},
                   {"xfce4-terminal", "Xfce Terminal"},
                   {"debian-uxterm", "UXTerm"}};
  // Each listed terminal gets an entry under the applications folder, a shown name, a program
  // under /usr/bin, and a place among the terminals found.
  for (const auto& terminal : installed) {
    const std::string url = entries + terminal.id + ".desktop";
    workspace.install(terminal.id, url);
    workspace.applicationNames[url] = terminal.name;
    workspace.applicationPrograms[url] = std::string("/usr/bin/") + terminal.id;
    workspace.terminalsFound.emplace_back(terminal.id);
  }
  // The default is set to the first installed terminal, so the first shots show a default that
  // exists.
  temp.core->adopt(temp.core->store().set_default_terminal("kitty").value());
  TerminalPane pane({.model = {.core = *temp.core, .workspace = workspace, .applicationFiles = files,
                               .bundle = bundle, .dialogs = temp.dialogs, .main = temp.clock,
                               .run = runs.runner()},
                     .icon = DesktopIcons::iconAt});
  pane.resize(600, 460);
  pane.show();
  // enter is called on one row here and undone by leave before the missing shot.
  pane.model().enter("lxterminal");
  const auto shootAll = [&](const std::string& name) {
    // Past the status line's fade.
    testing::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    for (const bool dark : {true, false}) {
      setAppearance(dark ? Appearance::Dark : Appearance::Light);
      shoot(pane, *folder / ("terminal-" + name + (dark ? "-dark" : "-light") + ".png"), desktop(dark));
    }
  };
  shootAll("default");

  // Adds a terminal that was never installed on the fake desktop, so it shows as missing.
  temp.core->adopt(temp.core->store().add_terminal("org.example.Gone").value());
  pane.model().leave();
  shootAll("missing");

  pane.model().setDropTargeted(true);
  shootAll("drop");
  pane.model().setDropTargeted(false);

  // The click takes place before the wait in shootAll, so those shots show the test on its way.
  pane.testButton().click();
  shootAll("sending");
}

// The Permissions pane with everything granted, then with both capabilities
// blocked.
TEST_F(Shots, PermissionsPane) {
  // Shoots the pane all granted, then with both probes failing as the controller finds on its
  // timed check.
  testing::FakePermissionProbe probe;
  testing::FakeDesktop workspace;
  testing::ManualClock clock;
  testing::FakeBundle bundle;
  probe.grantAll();
  const auto controller = PermissionController::start({probe, workspace, bundle, clock});
  PermissionsPane pane({*controller});
  pane.resize(600, 460);
  pane.show();
  const auto shootAll = [&](const std::string& name) {
    for (const bool dark : {true, false}) {
      setAppearance(dark ? Appearance::Dark : Appearance::Light);
      shoot(pane, *folder / ("permissions-" + name + (dark ? "-dark" : "-light") + ".png"), desktop(dark));
    }
  };
  shootAll("granted");
  // Changing the probe alone does not change the pane. Advancing the manual clock by 3 lets the
  // controller's timed check run and see both failures before the blocked shots.
  probe.keys = {false, "The X server refused a test chord (Ctrl+Alt+Shift+Super+Escape): another program holds it."};
  probe.windows = {false, "No window manager is running: nothing announces _NET_SUPPORTING_WM_CHECK."};
  clock.advance(3);
  shootAll("blocked");
}

// The Sequences pane after a first start on a desktop that fills every role
// but notes, its applications shown by their entries' names.
TEST_F(Shots, FirstRunSequencesPane) {
  // Maps a fixed set of bundle identifiers to desktop entry ids. Any identifier not listed, the
  // notes role among them, gets nullopt and is left unfilled.
  struct Roles final : ApplicationRoles {
    std::optional<std::string> entryIdFilling(const std::string& bundleId) const override {
      const std::map<std::string, std::string> filled{
          {"com.apple.Safari", "firefox-esr"}, {"com.apple.finder", "org.gnome.Nautilus"},
          {"com.apple.mail", "thunderbird"},   {"com.apple.TextEdit", "org.gnome.TextEditor"},
          {"com.apple.calculator", "org.gnome.Calculator"}};
      const auto found = filled.find(bundleId);
      return found == filled.end() ? std::nullopt : std::optional(found->second);
    }
  } roles;
  // Shown names for the filled entries, used by the display-name function below.
  const std::map<std::string, std::string> names{{"firefox-esr", "Firefox ESR"},
                                                 {"org.gnome.Nautilus", "Files"},
                                                 {"thunderbird", "Thunderbird Mail"},
                                                 {"org.gnome.TextEditor", "Text Editor"},
                                                 {"org.gnome.Calculator", "Calculator"}};
  tavelin::testing::TempDir home;
  testing::ManualClock clock;
  testing::FakeFolderWatch folders;
  testing::FakeDialogs dialogs;
  PosixFiles files;
  // A fresh core whose configuration file sits in an empty temp folder. Its defaults come from
  // firstRunDefaults over the roles above.
  const auto core = Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files,
                                 .path = (home / "config.json").string(),
                                 .defaults = [&roles] { return firstRunDefaults(roles); }})
                        .value();
  // Gives an identifier's shown name. An identifier without one is shown as it is.
  const ActionDraft::DisplayName shown = [&names](const std::string& identifier) {
    const auto found = names.find(identifier);
    return found == names.end() ? identifier : found->second;
  };
  SequencesPane sequences(SequencesPaneModel::make({*core, clock, dialogs, shown}), dialogs, {});
  sequences.resize(600, 500);
  sequences.show();
  for (const bool dark : {true, false}) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    shoot(sequences, *folder / (std::string("pane-sequences-first-run") + (dark ? "-dark" : "-light") + ".png"),
          desktop(dark));
  }
}

// The General, Sequences and Global keys panes, empty and filled, their
// sheets with and without a refusal, and the confirmation before deleting
// every binding.
TEST_F(Shots, BindingAndGeneralPanes) {
  // Shoots one widget in both appearances, adding -dark or -light to the given name.
  const auto both = [&](QWidget& widget, const std::string& name) {
    for (const bool dark : {true, false}) {
      setAppearance(dark ? Appearance::Dark : Appearance::Light);
      shoot(widget, *folder / (name + (dark ? "-dark" : "-light") + ".png"), desktop(dark));
    }
  };
  // The empty pass clears every binding. The filled pass adds two global keys. Each pass builds
  // its own core and fakes, so nothing carries between them.
  for (const bool filled : {false, true}) {
    testing::TempCore temp;
    testing::FakeDesktop workspace;
    testing::FakeKeyMonitors monitors;
    testing::FakeHotkeyService service;
    testing::FakeLoginService loginService;
    HotkeyController hotkeys{service, workspace, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
    const auto login = LoginItem::start(loginService, workspace);
    Core& core = *temp.core;
    if (!filled) {
      ASSERT_TRUE(core.store().clear_bindings());
    } else {
      ASSERT_TRUE(core.store().upsert_global_key(
          {new_identifier(), 46, option_key | control_key, "Mute the microphone", {KeyAction::Command{"true"}}}));
      ASSERT_TRUE(core.store().upsert_global_key({new_identifier(), 124, option_key | control_key | cmd_key,
                                                  "Move Right", {KeyAction::Window{WindowAction::MoveRight}}}));
      // The first global key's chord is marked as taken by another program, so its row shows that
      // state.
      service.takenElsewhere.insert({46, option_key | control_key});
    }
    // The store's settings are adopted, then applied to the hot-key controller, so the panes built
    // next see the same bindings as the controller.
    core.adopt(core.store().settings());
    hotkeys.apply(core.settings());
    const std::string state = filled ? "filled" : "empty";

    GeneralPane general(GeneralPaneModel::make({core, *login, hotkeys, monitors, temp.clock, temp.dialogs, workspace}),
                        {});
    general.resize(600, 760);
    general.show();
    // applySize runs only in the filled pass.
    if (filled) general.model().applySize();
    both(general, "pane-general-" + state);

    SequencesPane sequences(SequencesPaneModel::make({core, temp.clock, temp.dialogs, {}}), temp.dialogs, {});
    sequences.resize(600, 500);
    sequences.show();
    if (filled) {
      // Selects the second row and hovers the fourth. rows.at throws if fewer than four sequences
      // exist, failing the test instead of shooting a wrong state.
      const auto& rows = sequences.model().state().value().rows;
      sequences.model().select(rows.at(1).id);
      sequences.model().hover(rows.at(3).id);
    }
    both(sequences, "pane-sequences-" + state);

    GlobalKeysPane global(GlobalKeysPaneModel::make({core, hotkeys, monitors, temp.clock, temp.dialogs, {}}),
                          temp.dialogs, {});
    global.resize(600, 500);
    global.show();
    // The first global key row is selected.
    if (filled) global.model().select(global.model().state().value().rows.at(0).id);
    both(global, "pane-global-" + state);

    // The empty pass stops here. Sheets and alerts are shot once, from the filled state.
    if (!filled) continue;
    // The sheets, first as typed, then refused by the store.
    sequences.model().add();
    ASSERT_NE(sequences.sheet(), nullptr);
    SequenceEditor& sequence = sequences.sheet()->editor();
    // The keys and description are set before the first shot. save then makes the second shot show
    // the store's answer.
    sequence.setKeys("w");
    sequence.setDescription("Move window left");
    both(*sequences.sheet(), "sheet-sequence-typed");
    sequence.save();
    both(*sequences.sheet(), "sheet-sequence-refused");

    global.model().add();
    ASSERT_NE(global.sheet(), nullptr);
    both(*global.sheet(), "sheet-global-new");
    GlobalKeyEditor& key = global.sheet()->editor();
    // The sheet's chord field is started and fed one recorded chord before the description is set
    // and saved.
    key.hotkeyField().start();
    key.hotkeyField().record({49, option_key, " ", " "});  // the activation chord
    key.setDescription("Open the typing window twice");
    key.save();
    both(*global.sheet(), "sheet-global-refused");

    // The alerts with the models' own questions: deleting the selected
    // sequence, deleting every binding, and importing a file over them.
    temp.dialogs.confirms = false;
    sequences.model().remove();
    general.model().deleteAllBindings();
    // The current configuration is copied beside it as backup.json, and that copy is offered as
    // the file chosen for import.
    const std::filesystem::path exported = temp.path.parent_path() / "backup.json";
    std::filesystem::copy_file(temp.path, exported);
    temp.dialogs.chosenPath = exported.string();
    general.model().importConfiguration();
    // Exactly three questions are expected, one for each action above, in the order of the names
    // below.
    ASSERT_EQ(temp.dialogs.confirmations.size(), 3u);
    const char* const names[] = {"alert-delete", "alert-delete-all", "alert-import"};
    for (std::size_t i = 0; i < 3; ++i) {
      // Each recorded question is rebuilt as the real alert box over the General pane, shot, and
      // closed before the next.
      const auto alert = QtDialogs::confirmationBox(temp.dialogs.confirmations[i], &general);
      alert->show();
      both(*alert, names[i]);
      alert->close();
    }
  }
}

}  // namespace
}  // namespace tavelin::app
