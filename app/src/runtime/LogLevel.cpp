#include "runtime/LogLevel.hpp"

namespace tavelin::app {

std::string_view logLevelWord(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Error: return "error";
    case LogLevel::Fault: return "fault";
    case LogLevel::Default: break;
  }
  return "warn";  // the default level, and anything unforeseen
}

}  // namespace tavelin::app
