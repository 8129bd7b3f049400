"""What the benchmarks' corpus generators share: the word list, sentences, nested folders,
file writing and the stamp that lets a finished tree be reused."""

import os
import shutil
import sys

WORDS = ("alpha beta gamma delta render graph watch folder project index cache parse token "
         "layout shell module export config build select schema update signal stream buffer "
         "history search filter preview handle event worker thread socket record").split()


def sentence(rng, words=12):
    return " ".join(rng.choice(WORDS) for _ in range(words)).capitalize() + "."


def nested_folders(rng, count, depth):
    """`count` nested folder paths such as guide/api/v2, the root ("") included."""
    folders = [""]
    while len(folders) < count:
        parent = rng.choice(folders)
        if parent.count("/") + 1 >= depth:
            continue
        name = f"{rng.choice(WORDS)}-{len(folders)}"
        folders.append(f"{parent}/{name}" if parent else name)
    return folders


def write(root, relative, data):
    """Writes text as UTF-8 or bytes as they are, creating the folders."""
    target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(target, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as out:
        out.write(data)


def generate_once(out, stamp, stamp_text, generate):
    """Writes the tree anew with generate(out) unless the stamp file already holds stamp_text."""
    if os.path.exists(stamp) and open(stamp, encoding="utf-8").read() == stamp_text:
        return
    shutil.rmtree(out, ignore_errors=True)
    generate(out)
    with open(stamp, "w", encoding="utf-8") as done:
        done.write(stamp_text)
    print(f"generated {out}", file=sys.stderr)
