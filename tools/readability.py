#!/usr/bin/env python3
"""Flesch-Kincaid grade of every text the app shows, and its longest sentence.

    tools/readability.py [CONTENT] [--all] [--strict]

grade = 0.39 x words/sentences + 11.8 x syllables/words - 15.59

Syllables are counted by the rules of tests/content/readability.cpp (the same counter the
tests use): vowel groups (a e i o u, and y after the first letter), less a silent final "e",
"es" or "ed" ("make", "names", "named"; but "places", "wanted", "table"), plus the vowel pairs
usually said as two ("giant", "radio", "area"); a word has at least one. A word is a token
holding a letter; bare numbers count toward neither words nor syllables. A sentence ends at
". ", "! " or "? " and at the end of every paragraph, item, bullet and heading.

Kinds and limits (docs/content.md): overviews, facts, ten things, captions and cards at grade 8
or below; in-depth articles and the other reading panels (questions, trivia, moons, rings) at
10 or below; no sentence over 35 words. Prints the median and worst grade of each kind, then
every text past its limit (all texts with --all); with --strict the status is 1 when any is.
"""
import json
import os
import re
import statistics
import sys

EASY, ARTICLE, LONGEST = 8.0, 10.0, 35


def syllables(word):
    w = "".join(c for c in word.lower() if "a" <= c <= "z")
    if not w:
        return 0
    if len(w) <= 3:
        return 1
    vowel = lambda c: c in "aeiouy"
    cons = lambda c: c != "" and not vowel(c)
    before = lambda n: w[-n - 1] if len(w) > n else ""
    if w.endswith("es") and len(w) > 4:
        c = before(2)
        sounded = (c in "sxzcg" or w.endswith("ches") or w.endswith("shes")
                   or (c == "l" and cons(before(3))))
        if not sounded:
            w = w[:-2]
    elif w.endswith("ed") and len(w) > 4:
        c = before(2)
        sounded = c in "td" or vowel(c) or (c == "l" and cons(before(3)))
        if not sounded:
            w = w[:-2]
    elif w.endswith("e") and not w.endswith("ee") and not (w.endswith("le") and cons(before(2))):
        w = w[:-1]
    groups, inside = 0, False
    for i, c in enumerate(w):
        v = vowel(c) and not (i == 0 and c == "y")
        if v and not inside:
            groups += 1
        inside = v
    extra = 0
    for i in range(len(w) - 1):
        a, b, p = w[i], w[i + 1], w[i - 1] if i > 0 else ""
        if a == "i" and b == "a" and p not in ("c", "t", "s"):
            extra += 1
        if a == "i" and b == "o" and p not in ("t", "s", "c", "x", "g") and not (
                p == "l" and i >= 2 and w[i - 2] == "l"):
            extra += 1
        if a == "i" and b == "u":
            extra += 1
        if a == "e" and b == "o" and p != "p":
            extra += 1
        if a == "u" and b == "a" and p not in ("q", "g"):
            extra += 1
    if "ienc" in w or "iety" in w:
        extra += 1
    if w.endswith("ier") or w.endswith("iest"):
        extra += 1
    if len(w) > 4 and w.endswith("ing") and vowel(w[-4]):
        extra += 1
    if len(w) > 3 and w.endswith("ea"):
        extra += 1
    return max(1, groups + extra)


def sentences_of(prose):
    """Each sentence as its list of words (tokens holding a letter)."""
    out = []
    for line in prose.split("\n"):
        words = []
        for token in line.replace("\u00a0", " ").split():
            if re.search("[A-Za-z]", token):
                words.append(token)
            end = token.rstrip("\")*\u201d\u2019")
            if end and end[-1] in ".!?" and words:
                out.append(words)
                words = []
        if words:
            out.append(words)
    return out


def prose_of(markup):
    """Paragraphs, items, bullets and headings one a line, emphasis removed."""
    blocks, open_ = [], False
    for raw in markup.split("\n"):
        line = raw.rstrip()
        if not line:
            open_ = False
            continue
        if line.startswith("## "):
            blocks.append(line[3:])
            open_ = False
        elif line.startswith("- ") or re.match(r"^\d{1,3}\. ", line):
            blocks.append(line.split(" ", 1)[1])
            open_ = True
        elif open_ and blocks:
            blocks[-1] += " " + line
        else:
            blocks.append(line)
            open_ = True
    return "\n".join(b.replace("*", "") for b in blocks)


def grade(sentences):
    words = sum(len(s) for s in sentences)
    if not words:
        return 0.0
    syl = sum(syllables(w) for s in sentences for w in s)
    return 0.39 * words / len(sentences) + 11.8 * syl / words - 15.59


def kind_of(name):
    n = name.lower()
    if "indepth" in n or "indeth" in n:
        return "in depth"
    if "overview" in n or "basicfact" in n:
        return "overview"
    if "tenthing" in n or "10thing" in n:
        return "ten things"
    if "fact" in n:
        return "facts"
    if "faq" in n or "question" in n:
        return "questions"
    return "other panel"


LIMIT = {"overview": EASY, "facts": EASY, "ten things": EASY, "caption": EASY, "card": EASY,
         "in depth": ARTICLE, "questions": ARTICLE, "other panel": ARTICLE}


def strings_of(node, pointer=""):
    if isinstance(node, dict):
        for k, v in node.items():
            if k in ("text", "label", "title", "caption") and isinstance(v, str):
                yield pointer + "/" + k, v
            else:
                yield from strings_of(v, pointer + "/" + k)
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from strings_of(v, pointer + "/" + str(i))


def texts(content):
    """(file, kind, prose) of every text: reading panels, house cards, and the captions of the
    scenes and templates, each file's captions of five words or more taken together."""
    root = os.path.join(content, "texts")
    for scene in sorted(os.listdir(root)):
        for name in sorted(os.listdir(os.path.join(root, scene))):
            if name.endswith(".md"):
                path = os.path.join(root, scene, name)
                with open(path, encoding="utf-8") as f:
                    yield path, kind_of(name[:-3]), prose_of(f.read())
    cards = os.path.join(content, "cards")
    if os.path.isdir(cards):
        for name in sorted(os.listdir(cards)):
            path = os.path.join(cards, name)
            with open(path, encoding="utf-8") as f:
                body = re.sub(r"(?m)^[A-Za-z_]+: .*$", "", f.read())  # a card's fields
                yield path, "card", prose_of(body)
    for folder in ("scenes", "templates"):
        base = os.path.join(content, folder)
        for name in sorted(os.listdir(base)):
            path = os.path.join(base, name)
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            captions = [s for _, s in strings_of(doc)
                        if len(s.split()) >= 5 and "${" not in s and "\n" not in s]
            if captions:
                yield path, "caption", "\n".join(captions)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    content = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "content")
    rows = []
    for path, kind, prose in texts(content):
        s = sentences_of(prose)
        if not s:
            continue
        rows.append((os.path.relpath(path, content), kind, grade(s), max(len(x) for x in s),
                     sum(len(x) for x in s), len(s), sum(syllables(w) for x in s for w in x)))
    print("Flesch-Kincaid grade (0.39 words/sentence + 11.8 syllables/word - 15.59; syllables by"
          " vowel groups, see tools/readability.py)")
    print(f"{'kind':<12} {'texts':>5} {'limit':>5} {'median':>6} {'worst':>6}  {'longest':>7}  worst text")
    failing = []
    for kind in ("overview", "facts", "ten things", "caption", "card", "in depth", "questions",
                 "other panel"):
        of = [r for r in rows if r[1] == kind]
        if not of:
            continue
        worst = max(of, key=lambda r: r[2])
        print(f"{kind:<12} {len(of):>5} {LIMIT[kind]:>5.0f} {statistics.median(r[2] for r in of):>6.1f}"
              f" {worst[2]:>6.1f}  {max(r[3] for r in of):>7}  {worst[0]}")
        failing += [r for r in of if r[2] > LIMIT[kind] or r[3] > LONGEST]
    shown = rows if "--all" in argv else failing
    for r in sorted(shown, key=lambda r: -r[2]):
        mark = "" if r in failing else " "
        print(f"{'past its limit: ' if r in failing else ''}{r[0]}: grade {r[2]:.1f} ({r[1]}, at most"
              f" {LIMIT[r[1]]:.0f}), longest sentence {r[3]} words; {r[4]} words, {r[5]} sentences,"
              f" {r[6]} syllables{mark}")
    print(f"{len(rows)} texts, {len(failing)} past their limit")
    return 1 if failing and "--strict" in argv else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
