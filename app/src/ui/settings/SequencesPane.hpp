/*
 * Describes the Sequences pane to the BindingPane template. It gives the model and sheet types,
 * and a list look with 64-wide keys set in bold when selected and summaries capped at 220. It also
 * gives a sheet maker that ignores the key translator, and the list's accessible name. The extern
 * template keeps including files from instantiating BindingPane for it.
 */
#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "controllers/settings/SequencesPaneModel.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingPane.hpp"
#include "ui/settings/SequenceEditorSheet.hpp"

namespace tavelin::app {

// The Sequences pane: short keys, set in bold on the selected row.
struct SequencesView {
  using Model = SequencesPaneModel;
  using EditorSheet = SequenceEditorSheet;

  static constexpr int kKeysWidth = 64;
  static constexpr int kSummaryMaxWidth = 220;

  static BindingList::Look listLook() {
    return {.row = {.keysWidth = kKeysWidth, .boldKeysWhenSelected = true, .summaryMaxWidth = kSummaryMaxWidth},
            .empty = qtText(Model::kEmpty)};
  }
  static EditorSheet* makeSheet(QWidget* parent, std::shared_ptr<SequenceEditor> editor, Dialogs& dialogs,
                                const HotkeyField::Translate&) {
    return new SequenceEditorSheet(parent, std::move(editor), dialogs);
  }
  static QString listName() { return QStringLiteral("Sequences"); }
};

using SequencesPane = BindingPane<SequencesView>;
extern template class BindingPane<SequencesView>;

}  // namespace tavelin::app
