#pragma once

#include <filesystem>
#include <string>

namespace tavelin::app {

// Checks a configuration file as start-up would read it (the store's reader
// and rules) without opening a store: nothing is written, moved or created,
// and no running copy is involved.
struct ConfigCheck {
  struct Report {
    std::string text;  // one line per problem, "FILE:LINE:COLUMN: message"
    int status = 0;    // 0 when the file is clean, 1 otherwise
  };

  static Report of(const std::filesystem::path& file);
};

}  // namespace tavelin::app
