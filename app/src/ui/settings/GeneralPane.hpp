#pragma once

#include <memory>

#include "runtime/Published.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/SettingsPane.hpp"

class QPushButton;

namespace tavelin::app {

class GeneralPaneModel;
class Hint;
class HouseSegmented;
class HouseSwitch;
class HouseTextField;
class PaneStatusLine;
class PathLabel;
class StatusSentence;

// The General pane: the activation chord and opening at login, the typing
// window's layout and size, the theme, and the configuration file's
// commands, with the pane's status line at the foot. It draws its model and
// hands it every edit.
class GeneralPane final : public SettingsPane {
 public:
  GeneralPane(std::shared_ptr<GeneralPaneModel> model, HotkeyField::Translate translate, QWidget* parent = nullptr);
  ~GeneralPane() override;

  GeneralPaneModel& model() const { return *model_; }
  HotkeyField& hotkeyField() const { return *hotkey_; }
  HouseSwitch& loginSwitch() const { return *login_; }
  HouseSegmented& layoutPicker() const { return *layout_; }
  Hint& layoutHint() const { return *layoutHint_; }
  HouseTextField& widthField() const { return *width_; }
  HouseTextField& heightField() const { return *height_; }
  QPushButton& applyButton() const { return *apply_; }
  HouseSegmented& themePicker() const { return *theme_; }
  Hint& themeHint() const { return *themeHint_; }
  PathLabel& filePath() const { return *file_; }
  // Shown only after a configuration was set aside at start-up.
  StatusSentence& recoveredLine() const { return *recovered_; }
  QPushButton& revealButton() const { return *reveal_; }
  QPushButton& reloadButton() const { return *reload_; }
  QPushButton& exportButton() const { return *export_; }
  QPushButton& importButton() const { return *import_; }
  QPushButton& deleteAllButton() const { return *deleteAll_; }
  QPushButton& resetButton() const { return *reset_; }
  PaneStatusLine& statusLine() const { return *status_; }

  static constexpr int kPickerWidth = 260;
  static constexpr int kSizeFieldWidth = 70;

 private:
  void buildActivation();
  void buildWindow();
  void buildAppearance();
  void buildConfiguration();

  std::shared_ptr<GeneralPaneModel> model_;
  HotkeyField::Translate translate_;
  HotkeyField* hotkey_ = nullptr;
  HouseSwitch* login_ = nullptr;
  HouseSegmented* layout_ = nullptr;
  Hint* layoutHint_ = nullptr;
  HouseTextField* width_ = nullptr;
  HouseTextField* height_ = nullptr;
  QPushButton* apply_ = nullptr;
  HouseSegmented* theme_ = nullptr;
  Hint* themeHint_ = nullptr;
  PathLabel* file_ = nullptr;
  StatusSentence* recovered_ = nullptr;
  QPushButton* reveal_ = nullptr;
  QPushButton* reload_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* deleteAll_ = nullptr;
  QPushButton* reset_ = nullptr;
  PaneStatusLine* status_ = nullptr;
  Subscription subscription_;
};

}  // namespace tavelin::app
