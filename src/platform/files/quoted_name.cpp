#include "platform/files/quoted_name.h"

#include "platform/files/folder_names.h"

namespace platform {
namespace {

// The short escapes C has; 0 for a byte without one.
char short_escape(unsigned char byte) {
  switch (byte) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case '\\': return '\\';
    case '"': return '"';
    default: return 0;
  }
}

// Three octal digits always, so that a digit after the escape cannot be
// read as part of it (as a hexadecimal escape would allow).
void append_octal(std::string& text, unsigned char byte) {
  text += '\\';
  text += static_cast<char>('0' + ((byte >> 6) & 7));
  text += static_cast<char>('0' + ((byte >> 3) & 7));
  text += static_cast<char>('0' + (byte & 7));
}

// `byte` as the messages show it; the double quote and the backslash
// escaped only where they would end or break a quoted piece.
void append_shown(std::string& text, unsigned char byte, bool in_quotes) {
  const char escape = short_escape(byte);
  if (escape && (in_quotes || (byte != '"' && byte != '\\'))) {
    text += '\\';
    text += escape;
  } else if (byte < 0x20 || byte >= 0x7f) {
    append_octal(text, byte);
  } else {
    text += static_cast<char>(byte);
  }
}

}  // namespace

std::string quoted_name(std::string_view name) {
  // Where it parts folders, a backslash is only what it looks like.
  const bool plain_backslash = backslash_separates();
  std::string text = "\"";
  for (const char c : name) {
    if (c == '\\' && plain_backslash) {
      text += c;
    } else {
      append_shown(text, static_cast<unsigned char>(c), true);
    }
  }
  return text + "\"";
}

std::string without_control_bytes(std::string_view text) {
  std::string shown;
  for (const char c : text) append_shown(shown, static_cast<unsigned char>(c), false);
  return shown;
}

}  // namespace platform
