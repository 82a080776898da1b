#pragma once

// Values of the application that its developers choose, kept in one place.
namespace tav::settings {

// Looked up to tell whether the Internet answers: a public DNS resolver's well-known name.
inline constexpr char kProbeHost[] = "dns.google";

}  // namespace tav::settings
