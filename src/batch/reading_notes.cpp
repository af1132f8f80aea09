/*
 * Turns the figures of an EncodingProbe into the text of a note, or an empty string when there is
 * nothing to say. isBinary divides the work: encodingNote is empty for a binary probe and
 * binaryNote for any other, so at most one of them speaks about the same probe. Nothing is printed
 * here; the text goes back to the caller.
 */
#include "batch/reading_notes.h"

#include <cstdio>

#include "platform/code_page.h"
#include "platform/printable_name.h"

namespace ms {
namespace {

std::string hexByte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::string nameOf(const Settings& s) {
  switch (s.textEncoding) {
    case TextEncoding::latin1: return "latin-1";
    case TextEncoding::cp437: return "cp437";
    case TextEncoding::codePage: return s.codePage ? s.codePage->name : "its code page";
    case TextEncoding::utf8: return "utf-8";
    // encodingNote returns before calling this when the set is detect, so the empty name gets into
    // no note.
    case TextEncoding::detect: break;
  }
  return "";
}

// The word for a shell: the name as it is when it needs no quotes, else in quotes.
std::string shellWord(const std::string& path) {
  if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-") ==
      std::string::npos)
    return path;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes: the word is closed, an escaped quote added
  // and the word opened again, so it's becomes 'it'\''s'.
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string encodingNote(const EncodingProbe& probe, const Settings& named) {
  if (isBinary(probe)) return "";  // binaryNote says what it is
  if (named.textEncoding == TextEncoding::detect) {
    // Bad bytes beyond the characters: a capture in a single-byte set, as meant.
    if (probe.detected != TextEncoding::cp437 || probe.badBytes == 0 || probe.badBytes > probe.multiByte) return "";
    // Reached with, say, 3 bad bytes among 40 characters, or with equal counts; 40 bad bytes
    // against 3 characters give no note.
    return "read as code page 437 because the byte " + hexByte(probe.firstBad) + " at offset " +
           std::to_string(probe.firstBadAt) + " is no UTF-8 (" + std::to_string(probe.badBytes) +
           " such bytes and " + std::to_string(probe.multiByte) +
           " UTF-8 characters in its first 64 KiB); --encoding utf-8 reads it as UTF-8";
  }
  // One bad byte is enough to keep quiet about a named set, and so is a probe without multi-byte
  // characters, which speaks for no set.
  if (named.textEncoding == TextEncoding::utf8 || probe.multiByte == 0 || probe.badBytes > 0) return "";
  return "read in " + nameOf(named) + " as named, but its first 64 KiB are UTF-8 (" +
         std::to_string(probe.multiByte) + " multi-byte characters); --encoding utf-8 reads it so";
}

std::string binaryNote(const std::string& path, const EncodingProbe& probe, int profile) {
  if (!isBinary(probe)) return "";
  if (probe.packedBy.empty())
    return std::to_string(probe.nulBytes + probe.binaryControls) + " of its first " + std::to_string(probe.probed) +
           " bytes are NUL or control bytes that text does not hold: it is no text capture";
  // Apart from zip, the packer's name doubles as the command: "gzip" gives "gzip -dc".
  const std::string unpack = probe.packedBy == "zip" ? "unzip -p" : std::string(probe.packedBy) + " -dc";
  return "it is " + std::string(probe.packedBy) + "-compressed, no text: read it unpacked, as with " + unpack + " " +
         printableName(shellWord(path)) + " | mailsift-scan -p " + std::to_string(profile) + " -";
}

}  // namespace ms
