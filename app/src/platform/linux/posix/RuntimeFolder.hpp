#pragma once

#include <expected>
#include <string>

namespace tavelin::app {

// Makes `folder` (mode 700) when it is missing, then checks that it is a real
// folder, not a symbolic link, owned by this process's effective user and
// closed to everyone else: the lock and the socket of the running copy live
// there, and whoever can write to it could hold that lock or answer in the
// running copy's place. The sentence says why the folder cannot be used.
std::expected<void, std::string> prepareRuntimeFolder(const std::string& folder);

}  // namespace tavelin::app
