/*
 * Asks glibc's allocator to hand freed pages back; elsewhere it does nothing.
 */
#include "platform/linux/posix/FreedMemory.hpp"

#include <malloc.h>

namespace tavelin::app {

void returnFreedMemory() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

}  // namespace tavelin::app
