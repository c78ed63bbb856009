#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingPane.hpp"
#include "ui/settings/GlobalKeyEditorSheet.hpp"

namespace tavelin::app {

// The Global keys pane: chords written out in full.
struct GlobalKeysView {
  using Model = GlobalKeysPaneModel;
  using EditorSheet = GlobalKeyEditorSheet;

  // Chords are written out ("Ctrl+Alt+Super+Right"): room for 22 characters
  // of the 12-point mono face, so all but the rarest four-modifier chords fit.
  static constexpr int kChordWidth = 160;
  static constexpr int kSummaryMaxWidth = 200;
  static constexpr int kEmptyMaxWidth = 320;

  static BindingList::Look listLook() {
    return {.row = {.keysWidth = kChordWidth, .boldKeysWhenSelected = false, .summaryMaxWidth = kSummaryMaxWidth},
            .empty = qtText(Model::kEmpty),
            .emptyMaxWidth = kEmptyMaxWidth};
  }
  static EditorSheet* makeSheet(QWidget* parent, std::shared_ptr<GlobalKeyEditor> editor, Dialogs& dialogs,
                                const HotkeyField::Translate& translate) {
    return new GlobalKeyEditorSheet(parent, std::move(editor), dialogs, translate);
  }
  static QString listName() { return QStringLiteral("Global keys"); }
};

using GlobalKeysPane = BindingPane<GlobalKeysView>;
extern template class BindingPane<GlobalKeysView>;

}  // namespace tavelin::app
