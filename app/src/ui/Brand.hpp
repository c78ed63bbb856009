#pragma once

// Who makes Tavelin and where to read about it.
namespace tavelin::app::brand {

inline constexpr const char* kProductName = "Tavelin";
inline constexpr const char* kMakerName = "Tavelin Works";
inline constexpr const char* kMakerSite = "https://tavelin.org";
inline constexpr const char* kMakerDomain = "tavelin.org";
inline constexpr const char* kPrivacyURL = "https://tavelin.org/privacy";

}  // namespace tavelin::app::brand
