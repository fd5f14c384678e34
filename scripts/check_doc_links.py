#!/usr/bin/env python3
"""Checks the documents for people who use the product (README.md and docs/*.md): every link to a
place of the repository names one that exists and none points outside it, and the README writes no
path that leaves the repository.

  check_doc_links.py [ROOT]
"""
import os
import re
import sys
import urllib.parse

LINK = re.compile(r"\[[^\]]*\]\((<[^>]+>|[^)\s]+)\)")
OUTSIDE = re.compile(r"(?<![\w.])\.\./")


def problems(root, document):
    found = []
    path = os.path.join(root, document)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    folder = os.path.dirname(path)
    for number, line in enumerate(text.splitlines(), 1):
        for match in LINK.finditer(line):
            target = match.group(1).strip("<>")
            if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                continue  # a web address or a place in the same document
            target = urllib.parse.unquote(target.split("#")[0])
            resolved = os.path.normpath(os.path.join(folder, target))
            if not resolved.startswith(os.path.normpath(root) + os.sep) and resolved != os.path.normpath(root):
                found.append("%s:%d: the link %s points outside the repository" % (document, number, target))
            elif not os.path.exists(resolved):
                found.append("%s:%d: the link %s names nothing" % (document, number, target))
        # Outside code blocks a ../ path points out of the documents' own folders.
        if OUTSIDE.search(LINK.sub("", line)) and document == "README.md":
            found.append("%s:%d: a path leaves the repository: %s" % (document, number, line.strip()))
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    documents = ["README.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(os.path.join(root, "docs")) if name.endswith(".md"))
    found = []
    for document in documents:
        found += problems(root, document)
    for problem in found:
        print(problem)
    print("documents: %d checked, %d problems" % (len(documents), len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
