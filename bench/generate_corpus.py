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
import shutil
import sys

# Bump when the generated layout changes, so old trees are written anew.
LAYOUT_VERSION = 2

WORDS = ("alpha beta gamma delta render graph watch folder project index cache parse token "
         "layout shell module export config build select schema update signal stream buffer "
         "history search filter preview handle event worker thread socket record").split()


def sentence(rng, words=12):
    return " ".join(rng.choice(WORDS) for _ in range(words)).capitalize() + "."


def folder_paths(rng, count, depth):
    """`count` nested folder paths such as guide/api/v2, the root ("") included."""
    folders = [""]
    while len(folders) < count:
        parent = rng.choice(folders)
        if parent.count("/") + 1 >= depth:
            continue
        name = f"{rng.choice(WORDS)}-{len(folders)}"
        folders.append(f"{parent}/{name}" if parent else name)
    return folders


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


def write(root, relative, data):
    target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(target, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as out:
        out.write(data)


def generate(root, args):
    rng = random.Random(args.seed)
    folders = folder_paths(rng, max(1, args.markdown // 25), 6)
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
    stamp = os.path.join(args.out, ".corpus-stamp")
    if os.path.exists(stamp) and open(stamp, encoding="utf-8").read() == stamp_text:
        return
    shutil.rmtree(args.out, ignore_errors=True)
    generate(args.out, args)
    with open(stamp, "w", encoding="utf-8") as out:
        out.write(stamp_text)
    print(f"generated {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
