#!/usr/bin/env python3
"""Writes the reproducible trees of the link-graph and code-reference benchmarks.

  graph_corpus.py docs OUT [--documents N]   Markdown documents with Markdown and wiki links
  graph_corpus.py code OUT [--files N]       a source tree of N files, and OUT.refs: 500 references

The same arguments always give the same bytes; a finished tree is reused when its stamp matches.
"""

import argparse
import json
import os
import random

from corpus_common import WORDS, generate_once, nested_folders, sentence, write


def markdown_link(rng, path, target):
    rel = os.path.relpath(target, os.path.dirname(path) or ".")
    style = rng.random()
    if style < 0.15:
        rel = "./" + rel
    elif style < 0.3:
        rel += "#" + rng.choice(WORDS)
    elif style < 0.35:
        rel += "?v=2"
    elif style < 0.45:
        rel = rel[:-3]  # without ".md": never found, still a match when ".md" appears later
    return f"[{os.path.basename(target)[:-3]}]({rel})"


def wiki_link(rng, path, target):
    directory = os.path.dirname(path)
    if os.path.dirname(target) == directory:
        name = os.path.basename(target)[:-3]
    else:
        name = os.path.relpath(target, directory or ".")[:-3]
    style = rng.random()
    if style < 0.25:
        return f"[[{name}|{sentence(rng, 2)[:-1]}]]"
    if style < 0.4:
        return f"[[{name}#{rng.choice(WORDS)}]]"
    if style < 0.5:
        return f"[[ {name} ]]"
    return f"[[{name}]]"


def document(rng, path, docs, neighbours):
    lines = [f"# {sentence(rng, 4)[:-1]}", ""]
    for _ in range(rng.randint(4, 14)):
        kind = rng.random()
        # Links mostly stay near their document, as in real notes.
        target = rng.choice(neighbours if rng.random() < 0.7 else docs)
        if kind < 0.25:
            lines += [f"See {markdown_link(rng, path, target)} for {sentence(rng, 5)}", ""]
        elif kind < 0.4:
            lines += [f"Related: {wiki_link(rng, path, target)} and {sentence(rng, 4)}", ""]
        elif kind < 0.45:
            lines += [f"Elsewhere: [site](https://example.com/{rng.choice(WORDS)}) [[missing-{rng.randint(0, 99)}]]", ""]
        elif kind < 0.55:
            lines += ["```ts", f"const {rng.choice(WORDS)} = [{rng.randint(0, 9)}];", "```", ""]
        elif kind < 0.6:
            lines += ["Unicode: café, naïve, 東京 [ünï](dösé.md).", ""]
        else:
            lines += [" ".join(sentence(rng) for _ in range(rng.randint(1, 6))), ""]
    return "\n".join(lines) + "\n"


def generate_docs(root, args):
    rng = random.Random(args.seed)
    folders = nested_folders(rng, max(1, args.documents // 40), 5)
    docs = []
    by_folder = {}
    for i in range(args.documents):
        folder = rng.choice(folders)
        name = f"{rng.choice(WORDS)}-{i}.md"
        doc = f"{folder}/{name}" if folder else name
        docs.append(doc)
        by_folder.setdefault(folder, []).append(doc)
    for doc in docs:
        folder = os.path.dirname(doc)
        parent = os.path.dirname(folder)
        neighbours = by_folder.get(folder, []) + by_folder.get(parent, [])
        write(root, doc, document(rng, doc, docs, neighbours))


def generate_code(root, args):
    rng = random.Random(args.seed)
    folders = nested_folders(rng, max(1, args.files // 20), 6)[1:]
    common = ["index.ts", "util.ts", "main.py", "mod.rs", "README.md"]
    files = []
    for i in range(args.files):
        folder = folders[i % len(folders)]
        name = rng.choice(common) if i % 7 == 0 else f"{rng.choice(WORDS)}-{i}.{rng.choice(['ts', 'py', 'rs', 'go', 'c'])}"
        path = f"{folder}/{name}"
        if path in files_seen:
            name = f"x{i}-{name}"
            path = f"{folder}/{name}"
        files_seen.add(path)
        files.append(path)
    for path in files:
        write(root, path, "x\n")
    # From a document two folders down: direct paths, partial paths found by suffix, bare
    # common names with many matches, and references that name nothing.
    refs = []
    for i in range(500):
        path = rng.choice(files)
        kind = i % 5
        if kind == 0:
            refs.append(path)
        elif kind == 1:
            refs.append("/".join(path.split("/")[-2:]))
        elif kind == 2:
            refs.append(rng.choice(common))
        elif kind == 3:
            refs.append(f"missing/{rng.choice(WORDS)}-{i}.ts")
        else:
            refs.append(f"./{os.path.basename(path)}")
    with open(root.rstrip("/") + ".refs", "w") as out:
        json.dump({"from": f"{folders[0]}/notes/setup.md", "refs": refs}, out)


files_seen = set()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=["docs", "code"])
    parser.add_argument("out")
    parser.add_argument("--documents", type=int, default=10000)
    parser.add_argument("--files", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=20261216)
    args = parser.parse_args()

    generate = generate_docs if args.kind == "docs" else generate_code
    generate_once(args.out, args.out.rstrip("/") + ".stamp", json.dumps(vars(args), sort_keys=True),
                  lambda out: generate(out, args))


if __name__ == "__main__":
    main()
