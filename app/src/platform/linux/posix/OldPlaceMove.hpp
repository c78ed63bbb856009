#pragma once

#include <optional>
#include <string>

namespace tavelin::app {

// What became of a file found where an earlier version kept it.
struct OldPlaceMove {
  enum class Outcome {
    nothing,     // no file at the old place
    moved,       // it is at the new place now, and gone from the old one
    leftAlone,   // a file is at the new place already: that one is used, the old one kept
    failed,      // it could not be moved and is still at the old place
  };
  // What to use when the file is stuck at the old place: the old file
  // itself (someone's bindings must not give way to the defaults), or a
  // fresh file at the new place (a log that begins again loses nothing).
  enum class IfStuck { useOld, useNew };

  Outcome outcome = Outcome::nothing;
  // One line for the log, naming both places; empty for `nothing`.
  std::string sentence;
  // The file to use from now on.
  std::string inUse;

  // Moves the file at `from` to `to` unless something is at `to` already:
  // a rename, or across file systems a copy made durable under a temporary
  // name, renamed into place, and only then the old file removed. Missing
  // folders above `to` are made private (mode 700). Nothing is ever lost: on
  // any failure the old file stays and the sentence says why. `what` names
  // the file in the sentence ("config", "log"). With `dropEmptyFolder`, the
  // old file's folder goes too when the move left it empty. Without `from`
  // (no home to look in) there is nothing to move.
  static OldPlaceMove of(const std::optional<std::string>& from, const std::string& to, const std::string& what,
                         IfStuck ifStuck, bool dropEmptyFolder = false);
};

}  // namespace tavelin::app
