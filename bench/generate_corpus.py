#!/usr/bin/env python3
"""Writes a reproducible project tree for the benchmarks.

The tree looks like a real repository: Markdown documents in nested folders that link to each
other, source and data files beside them, a node_modules and a .git with thousands of files.
The same arguments always give the same bytes; a finished tree is reused when its stamp matches.

  generate_corpus.py OUT [--markdown N] [--other N] [--node-modules N] [--git N] [--seed S]
"""

import argparse
import json
import os
import random

from corpus_common import WORDS, generate_once, nested_folders, sentence, write

# Bump when the generated layout changes, so old trees are written anew.
LAYOUT_VERSION = 2


def markdown(rng, path, all_docs):
    lines = [f"# {sentence(rng, 4)[:-1]}", ""]
    for _ in range(rng.randint(2, 12)):
        kind = rng.random()
        if kind < 0.15:
            lines += [f"## {sentence(rng, 3)[:-1]}", ""]
        elif kind < 0.35:
            target = rng.choice(all_docs)
            rel = os.path.relpath(target, os.path.dirname(path) or ".")
            lines += [f"See [{os.path.basename(target)}]({rel}) and `src/{rng.choice(WORDS)}.ts`.", ""]
        elif kind < 0.45:
            lines += ["```ts", f"const {rng.choice(WORDS)} = {rng.randint(0, 999)};", "```", ""]
        elif kind < 0.5:
            lines += ["Unicode: café, naïve, 東京, emoji 🚀.", ""]
        else:
            lines += [" ".join(sentence(rng) for _ in range(rng.randint(1, 6))), ""]
    return "\n".join(lines) + "\n"


def generate(root, args):
    rng = random.Random(args.seed)
    folders = nested_folders(rng, max(1, args.markdown // 25), 6)
    docs = []
    for i in range(args.markdown):
        folder = rng.choice(folders)
        name = f"{rng.choice(WORDS)}-{i}.md"
        docs.append(f"{folder}/{name}" if folder else name)
    for doc in docs:
        write(root, doc, markdown(rng, doc, docs))
    for i in range(args.other):
        folder = rng.choice(folders)
        ext = rng.choice((".ts", ".tsx", ".json", ".txt", ".py", ".png", ".markdown", ".MD"))
        name = f"{rng.choice(WORDS)}-{i}{ext}"
        data = bytes(rng.getrandbits(8) for _ in range(64)) if ext == ".png" else sentence(rng) + "\n"
        write(root, f"{folder}/{name}" if folder else name, data)
    packages = max(1, args.node_modules // 30)
    for i in range(args.node_modules):
        pkg = f"node_modules/pkg-{i % packages}"
        name = "README.md" if i < packages else f"lib/{rng.choice(WORDS)}-{i}.js"
        write(root, f"{pkg}/{name}", sentence(rng) + "\n")
    for i in range(args.git):
        write(root, f".git/objects/{i % 256:02x}/{i:038x}", bytes(rng.getrandbits(8) for _ in range(48)))
    for i in range(args.markdown // 100):
        write(root, f"dist/docs/{i}.md", sentence(rng) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--markdown", type=int, default=5000)
    parser.add_argument("--other", type=int, default=5000)
    parser.add_argument("--node-modules", type=int, default=6000)
    parser.add_argument("--git", type=int, default=4000)
    parser.add_argument("--seed", type=int, default=20240611)
    args = parser.parse_args()

    stamp_text = json.dumps({**vars(args), "layout": LAYOUT_VERSION}, sort_keys=True)
    generate_once(args.out, os.path.join(args.out, ".corpus-stamp"), stamp_text,
                  lambda out: generate(out, args))


if __name__ == "__main__":
    main()
