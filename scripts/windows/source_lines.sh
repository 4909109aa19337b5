#!/usr/bin/env bash
# Run as root: adds deb-src lines for the system's own deb lines (deb822
# stanzas and one-line lists alike, each with its keyring), so that apt-get
# source finds the Windows build's libraries, and reads the lists again.
# scripts/deps.sh runs it with the packages, so that the one root step
# serves a normal user's Windows build too.
set -euo pipefail
say() { echo "windows: $*" >&2; }
source_list=/etc/apt/sources.list.d/roundedit-windows-src
stanzas=() lines=()
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && [ "$file" != "$source_list.sources" ] && stanzas+=("$file")
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] && [ "$file" != "$source_list.list" ] && lines+=("$file")
done
if [ ${#stanzas[@]} -gt 0 ]; then
  # The stanzas whose types name deb, with deb-src for their types.
  awk 'function flush() { if (stanza != "" && wanted) printf "%s\n", stanza; stanza = ""; wanted = 0 }
       /^[ \t]*$/ { flush(); next }
       /^Types:/ { wanted = (" " $0 " ") ~ / deb / ; $0 = "Types: deb-src" }
       { stanza = stanza $0 "\n" }
       END { flush() }' "${stanzas[@]}" >"$source_list.sources"
fi
if [ ${#lines[@]} -gt 0 ]; then
  { grep -hE '^[[:space:]]*deb[[:space:]]' "${lines[@]}" || true; } |
    sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >"$source_list.list"
fi
say "reading the source package lists"
apt-get update -qq
