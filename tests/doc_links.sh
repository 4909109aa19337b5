#!/usr/bin/env bash
# Every relative link of the project's Markdown documents leads somewhere:
# the file is there, and a #anchor names a heading of the Markdown file it
# points into (as GitHub makes them: lower case, punctuation dropped, spaces
# turned into hyphens, -1, -2, ... after a repeated heading). Links to the
# web are left alone; links inside code are not links.
#
# Arguments: the roundedit binary and the work folder (not used).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
command -v python3 >/dev/null || { echo "SKIPPED: python3 is not installed"; exit 77; }

# The checkout's own documents: not the builds' trees, the user's rounds,
# a built site or the browser test's npm packages.
cd "$top" && find . \( -name 'build*' -o -name rounds -o -name site -o -name node_modules -o -name '.*' \
  ! -name . \) -prune -o -name '*.md' -print | sort |
  python3 -c '
import os, re, sys

def without_code(text):
    text = re.sub(r"^ *```.*?^ *```[^\n]*$", "", text, flags=re.S | re.M)
    return re.sub(r"`[^`\n]*`", "", text)

def anchors(path):
    found, seen = set(), {}
    inside = False
    for line in open(path, encoding="utf-8"):
        if re.match(r" *```", line):
            inside = not inside
        if inside or not line.startswith("#"):
            continue
        title = re.sub(r"^#+\s*", "", line.strip()).replace("`", "")
        title = re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", title)
        slug = re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else "%s-%d" % (slug, count))
    return found

documents = [line.strip() for line in sys.stdin if line.strip()]
dead = 0
links = 0
for document in documents:
    text = without_code(open(document, encoding="utf-8").read())
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        links += 1
        path, _, anchor = target.partition("#")
        where = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
        if not os.path.exists(where):
            print("FAIL: %s: %s: no such file" % (document, target))
            dead += 1
        elif anchor and where.endswith(".md") and anchor not in anchors(where):
            print("FAIL: %s: %s: no heading makes the anchor #%s" % (document, target, anchor))
            dead += 1
if links == 0:
    print("FAIL: no relative link found in %s" % documents)
    sys.exit(1)
if dead == 0:
    print("ok: %d relative links of %d documents lead somewhere" % (links, len(documents)))
sys.exit(1 if dead else 0)
'
