#pragma once

namespace tavelin::app {

// What a copy of the program started while another runs asks the running one
// for: to reopen (show its settings on whichever tab they last had), to show
// the typing window, or to show the settings.
enum class CopyRequest { reopen, showTypingWindow, showSettings };

}  // namespace tavelin::app
