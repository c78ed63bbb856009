/*
 * Declares the POSIX implementation of Files: executable checks and moves that do not replace.
 */
#pragma once

#include "platform/Files.hpp"

namespace tavelin::app {

class PosixFiles final : public Files {
 public:
  bool isExecutableFile(const std::string& path) const override;
  std::expected<void, MoveError> moveWithoutReplacing(const std::string& from, const std::string& to) override;
};

}  // namespace tavelin::app
