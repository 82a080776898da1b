#pragma once

#include <QByteArray>
#include <QString>

namespace tav::pdf {

// Helvetica is drawn with WinAnsiEncoding, which takes Windows-1252 bytes (not Latin-1):
// "€", "’", "—", "•", "œ" live in 0x80-0x9F. A line break stays as '\n' for the layout;
// other control characters and stray combining marks are dropped. A letter that has no
// Windows-1252 byte prints as its base letter, so that names in Pulaar or Wolof stay
// readable: its marks are dropped ("ā" -> "a", "ğ" -> "g") and the hooked or barred letters
// that Unicode does not decompose have their own base ("ŋ" -> "n", "ɓ" -> "b", "ɗ" -> "d").
// Only a character with no base letter at all becomes '?', so that the reader sees that
// something is missing.
QByteArray encodeWinAnsi(const QString& text);

// The character a Windows-1252 byte stands for (for reading back and for tests).
char32_t decodeWinAnsi(unsigned char byte);

}  // namespace tav::pdf
