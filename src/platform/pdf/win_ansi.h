#pragma once

#include <QByteArray>
#include <QString>

namespace tav::pdf {

// Helvetica is drawn with WinAnsiEncoding, which takes Windows-1252 bytes (not Latin-1):
// "€", "’", "—", "•", "œ" live in 0x80-0x9F. A line break stays as '\n' for the layout;
// other control characters and combining marks are dropped; a character that has no
// Windows-1252 byte becomes '?' so that the reader sees something is missing.
QByteArray encodeWinAnsi(const QString& text);

// The character a Windows-1252 byte stands for (for reading back and for tests).
char32_t decodeWinAnsi(unsigned char byte);

}  // namespace tav::pdf
