#pragma once

namespace tavelin::app {

// Hands the pages of memory freed so far back to the system. Start-up reads
// the whole configuration and copies its lists while it settles; what it
// frees stays in the allocator's keeping, counted as the program's, until
// returned here.
void returnFreedMemory();

}  // namespace tavelin::app
