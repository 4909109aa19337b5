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

}  // namespace

std::string quoted_name(std::string_view name) {
  // Where it parts folders, a backslash is only what it looks like.
  const bool plain_backslash = backslash_separates();
  std::string text = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' && plain_backslash) {
      text += c;
    } else if (const char escape = short_escape(byte)) {
      text += '\\';
      text += escape;
    } else if (byte < 0x20 || byte >= 0x7f) {
      append_octal(text, byte);
    } else {
      text += c;
    }
  }
  return text + "\"";
}

}  // namespace platform
