/*
 * Lays out the General pane as four divided sections and a status line, all bound to
 * GeneralPaneModel. User edits go to the model's setters and commands. A single state subscription
 * writes width, height, layout, theme and login back into the controls. The file path and the
 * recovered-configuration line are read once, at construction. The destructor cancels the
 * subscription so its callback, which reaches the widgets through this, stops before they go.
 */
#include "ui/settings/GeneralPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/settings/GeneralPaneModel.hpp"
#include "ui/DetailRow.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSegmented.hpp"
#include "ui/HouseSwitch.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/PathLabel.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
namespace {

using Model = GeneralPaneModel;

// Never auto-default, so Return in a nearby field does not press it; owner is the connection's
// context, so the action stops running once owner is destroyed.
QPushButton* secondary(std::string_view title, QWidget* owner, std::function<void()> action) {
  auto* button = new QPushButton(qtText(title));
  HouseSecondaryButtonStyle::apply(*button);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, owner, [action = std::move(action)] { action(); });
  return button;
}

// A row of controls spaced 8, holding to the leading edge.
QWidget* buttonRow(std::initializer_list<QWidget*> controls) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QWidget* control : controls) layout->addWidget(control);
  // The trailing stretch takes the spare width, so the controls keep their natural sizes on the
  // leading edge.
  layout->addStretch(1);
  return row;
}

// Turns the model's option table into segmented-control options, using each enum value cast to int
// as the segment's id; the pickers' callbacks cast it back.
template <class Value, std::size_t N>
std::vector<HouseSegmented::Option> segments(const std::array<Model::Option<Value>, N>& options) {
  std::vector<HouseSegmented::Option> result;
  for (const auto& option : options) result.push_back({static_cast<int>(option.value), qtText(option.label)});
  return result;
}

}  // namespace

GeneralPane::GeneralPane(std::shared_ptr<GeneralPaneModel> model, HotkeyField::Translate translate, QWidget* parent)
    : SettingsPane(qtText(Model::kLead), parent), model_(std::move(model)), translate_(std::move(translate)) {
  buildActivation();
  addDivider();
  buildWindow();
  addDivider();
  buildAppearance();
  addDivider();
  buildConfiguration();
  status_ = new PaneStatusLine(model_->status());
  addStatusLine(*status_);

  // Subscribed only after every widget the callback touches exists. Text is set only when it
  // differs, so a state that echoes the user's own typing does not rewrite the field under them.
  subscription_ = model_->state().subscribe([this](const Model::State& state) {
    const QString width = QString::fromStdString(state.width);
    if (width_->text() != width) width_->setText(width);
    const QString height = QString::fromStdString(state.height);
    if (height_->text() != height) height_->setText(height);
    layout_->setSelection(static_cast<int>(state.viewType));
    layoutHint_->setText(qtText(Model::layoutHint(state.viewType)));
    theme_->setSelection(static_cast<int>(state.appearance));
    themeHint_->setText(qtText(Model::themeHint(state.appearance)));
    login_->setChecked(state.loginEnabled);
  });
}

GeneralPane::~GeneralPane() { subscription_.cancel(); }

void GeneralPane::buildActivation() {
  QVBoxLayout& section = addSection(qtText(Model::kActivationEyebrow));
  // The field shares the model's lifetime: the recorder lives in it.
  hotkey_ = new HotkeyField(std::shared_ptr<HotkeyRecorder>(model_, &model_->hotkeyField()), translate_);
  section.addWidget(new LabelledRow(qtText(Model::kHotkeyLabel), hotkey_, LabelledRow::Alignment::top));
  section.addWidget(new Hint(qtText(Model::kHotkeyHint)));
  login_ = new HouseSwitch(qtText(Model::kOpenAtLogin));
  QObject::connect(login_, &HouseSwitch::clicked, this, [this](bool on) { model_->setLogin(on); });
  section.addWidget(new LabelledRow(qtText(Model::kLoginLabel), login_));
  section.addWidget(new Hint(qtText(Model::kLoginHint)));
}

void GeneralPane::buildWindow() {
  QVBoxLayout& section = addSection(qtText(Model::kWindowEyebrow));
  // The 0 is only the first selection until the subscription selects the model's view type.
  layout_ = new HouseSegmented(segments(Model::layoutOptions), 0,
                               [this](int value) { model_->setViewType(static_cast<ViewType>(value)); });
  layout_->setFixedWidth(kPickerWidth);
  section.addWidget(new LabelledRow(qtText(Model::kLayoutLabel), layout_));
  // Empty until the subscription fills it with the hint for the current layout.
  layoutHint_ = new Hint(QString());
  section.addWidget(layoutHint_);

  width_ = new HouseTextField(qtText(Model::kWidthPrompt));
  height_ = new HouseTextField(qtText(Model::kHeightPrompt));
  // The widget's width adds ring room on both sides, so the visible box stays kSizeFieldWidth (70)
  // wide.
  width_->setFixedWidth(kSizeFieldWidth + 2 * HouseStyle::kRingRoom);
  height_->setFixedWidth(kSizeFieldWidth + 2 * HouseStyle::kRingRoom);
  // Each change of text is handed to the model as it is typed; Apply separately calls applySize.
  width_->onTextChange([this](const std::string& text) { model_->setWidth(text); });
  height_->onTextChange([this](const std::string& text) { model_->setHeight(text); });
  auto* times = new QLabel(qtText(Model::kTimes));
  HouseInk::follow(*times, &House::Surface::dim);
  apply_ = secondary(Model::kApply, this, [this] { model_->applySize(); });
  // width_ is passed as the named control, so the row's label names the width field rather than
  // the whole button row.
  section.addWidget(new LabelledRow(qtText(Model::kSizeLabel), buttonRow({width_, times, height_, apply_}),
                                    LabelledRow::Alignment::text, width_));
  // Each side says which it is; the row's label still leads to the first.
  width_->setAccessibleName(QStringLiteral("Width"));
  height_->setAccessibleName(QStringLiteral("Height"));
  section.addWidget(new Hint(QString::fromStdString(Model::sizeHint())));
}

void GeneralPane::buildAppearance() {
  QVBoxLayout& section = addSection(qtText(Model::kAppearanceEyebrow));
  theme_ = new HouseSegmented(segments(Model::themeOptions), 0,
                              [this](int value) { model_->setAppearance(static_cast<Appearance>(value)); });
  theme_->setFixedWidth(kPickerWidth);
  section.addWidget(new LabelledRow(qtText(Model::kThemeLabel), theme_));
  themeHint_ = new Hint(QString());
  section.addWidget(themeHint_);
}

void GeneralPane::buildConfiguration() {
  QVBoxLayout& section = addSection(qtText(Model::kConfigurationEyebrow));
  file_ = new PathLabel;
  const QString path = QString::fromStdString(model_->filePath());
  file_->setPath(path, path);
  section.addWidget(new DetailRow(qtText(Model::kFileLabel), file_));

  // Read once here: neither the line's text nor its visibility follows later state.
  const auto recovered = model_->recoveredLine();
  // value_or gives the row text to hold even while hidden; it is shown only when the model reports
  // a recovered line.
  recovered_ = new StatusSentence(Status::failed, QString::fromStdString(recovered.value_or("")), Qt::AlignTop);
  recovered_->setVisible(recovered.has_value());
  section.addWidget(recovered_);

  // These lambdas hold the model by reference; model_ keeps it alive as long as the pane, and each
  // connection ends with the pane.
  GeneralPaneModel& m = *model_;
  reveal_ = secondary(Model::kReveal, this, [&m] { m.reveal(); });
  reload_ = secondary(Model::kReload, this, [&m] { m.reload(); });
  export_ = secondary(Model::kExport, this, [&m] { m.exportConfiguration(); });
  import_ = secondary(Model::kImport, this, [&m] { m.importConfiguration(); });
  section.addWidget(buttonRow({reveal_, reload_, export_, import_}));
  deleteAll_ = secondary(Model::kDeleteAll, this, [&m] { m.deleteAllBindings(); });
  reset_ = secondary(Model::kResetToDefaults, this, [&m] { m.resetToDefaults(); });
  section.addWidget(buttonRow({deleteAll_, reset_}));
  section.addWidget(new Hint(qtText(Model::kReloadHint)));
}

}  // namespace tavelin::app
