#pragma once

// Salts of the PIN and recovery-code digests, kept by the layer that stores and checks the digests.
namespace tav::settings {

// Every stored digest depends on them, those of a database taken over from the legacy file included:
// changing either stops every account of its kind from matching.
inline constexpr char kPinSalt[] = "vantresk_";
inline constexpr char kRecoverySalt[] = "tolvanik_mendrova_";

}  // namespace tav::settings
