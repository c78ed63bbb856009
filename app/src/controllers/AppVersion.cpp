/*
 * Reads the bundle's short and build versions, using "?" for each one it lacks.
 */
#include "controllers/AppVersion.hpp"

#include "platform/Bundle.hpp"

namespace tavelin::app {

AppVersion AppVersion::read(const Bundle& bundle) {
  return {bundle.shortVersion().value_or("?"), bundle.buildVersion().value_or("?")};
}

}  // namespace tavelin::app
