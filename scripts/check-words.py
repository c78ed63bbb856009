#!/usr/bin/env python3
"""Fails when a text the program can show names a thing of another desktop.

Reads every string literal of the application's sources (comments are skipped;
literals written side by side are read as the one text they make) and reports
each that holds one of the words below, with its file and line.

    check-words.py <folder of the application's sources>
    check-words.py --self-test     the reading of literals, on small samples
"""
import pathlib
import re
import sys

WORDS = [
    re.compile(r"\bMac\b"),
    re.compile(r"macOS"),
    re.compile(r"Finder"),
    re.compile(r"[⌘⌥⌃⇧]"),
    re.compile(r"OSStatus"),
    re.compile(r"menu bar", re.IGNORECASE),
    re.compile(r"System Settings"),
]


def literals(source):
    """(line, text) of each run of adjacent string literals, comments skipped."""
    i, n, line = 0, len(source), 1
    run, run_line, last_end = None, 0, -1
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
        elif source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
        elif c == "'":
            # A character literal, or a digit separator (1'000).
            if i > 0 and source[i - 1].isalnum() and not re.match(r"(u8|u|U|L)$", source[max(0, i - 2):i]):
                i += 1
                continue
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = re.search(r"R$", source[max(0, i - 3):i]) is not None
            if raw:
                delimiter = source[i + 1:source.index("(", i)]
                close = ")" + delimiter + '"'
                end = source.index(close, i)
                text, j = source[source.index("(", i) + 1:end], end + len(close)
            else:
                j = i + 1
                while j < n and source[j] != '"':
                    j += 2 if source[j] == "\\" else 1
                text, j = source[i + 1:j], j + 1
            between = source[last_end:i] if last_end >= 0 else None
            if run is not None and between is not None and re.fullmatch(r"\s*", between):
                run += text
            else:
                if run is not None:
                    yield run_line, run
                run, run_line = text, line
            line += source.count("\n", i, j)
            last_end = j
            i = j
        else:
            i += 1
    if run is not None:
        yield run_line, run


def flagged(source):
    return [text for _, text in literals(source) if any(word.search(text) for word in WORDS)]


def self_test():
    samples = [
        ('// the Mac\'s key codes: "⌘" is 256\nint cmd = 256;', []),
        ('/* "Finder" */ const char* a = "Files";', []),
        ('auto s = "on this " \n   "Mac.";', ["on this Mac."]),
        ('auto s = "Ma" "c";', ["Mac"]),
        ('auto s = "Contents/MacOS/tool";', []),
        ('auto s = QStringLiteral("Show in Finder");', ["Show in Finder"]),
        ('auto s = R"(in the menu bar)";', ["in the menu bar"]),
        ("char q = '\"'; auto s = \"⌥Space\";", ["⌥Space"]),
        ('auto s = "say \\"System Settings\\" here";', ['say \\"System Settings\\" here']),
        ("int n = 1'000; auto s = \"OSStatus\";", ["OSStatus"]),
    ]
    failures = 0
    for source, expected in samples:
        got = flagged(source)
        if got != expected:
            print(f"{source!r}: flagged {got!r}, expected {expected!r}")
            failures += 1
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--self-test":
        return self_test()
    root = pathlib.Path(sys.argv[1])
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".hpp") or not path.is_file():
            continue
        for line, text in literals(path.read_text(encoding="utf-8")):
            if any(word.search(text) for word in WORDS):
                problems.append(f"{path}:{line}: \"{text}\"")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
