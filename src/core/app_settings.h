#pragma once

// Values of the application that its developers choose, kept in one place.
namespace tav::settings {

// Looked up to tell whether the Internet answers: a public DNS resolver's well-known name.
inline constexpr char kProbeHost[] = "dns.google";

// The salts of the PIN and recovery-code digests are kept with the accounts, in
// data/repositories/account_salts.h.

// Salt of the access-code digests sent to the portal, which checks the codes typed there with the same salt:
// changing it stops every published code from working until the next publication.
inline constexpr char kPortalSalt[] = "pelmorad_sinquevet_";

// The publication server: an HTTPS origin to which "/publier.php" is appended, and the key that signs each
// request (HMAC-SHA256), which the server also holds. The key is never logged nor shown.
inline constexpr char kPublicationServer[] = "https://portail.letavelune.sn";
inline constexpr char kPublicationSigningKey[] = "quelvarinosmetradupk";

// The city that pre-fills "Ville" in the setup wizard.
inline constexpr char kDefaultCity[] = "Dakar";

// The maker's city, in the credit line at the foot of the sidebar.
inline constexpr char kMakerCity[] = "Dakar";

// The parents' portal as families see it written: a host name, without scheme (access sheets and messages).
inline constexpr char kPortalAddress[] = "portail.letavelune.sn";

// WhatsApp's click-to-chat service: the number goes in the path, the message in "?text=".
inline constexpr char kClickToChatAddress[] = "https://wa.me";

}  // namespace tav::settings
