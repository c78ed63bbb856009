/*
 * Every script, whatever its source, comes back as an execution error with no number, saying no
 * interpreter exists.
 */
#include "platform/linux/foreign/NoAppleScriptEngine.hpp"

namespace tavelin::app {

AppleScriptResult NoAppleScriptEngine::execute(const std::string&) {
  return {AppleScriptResult::Error{
      .applicationName = "AppleScript",
      .message = "no AppleScript interpreter is available on this system",
      .number = std::nullopt,
  }};
}

}  // namespace tavelin::app
