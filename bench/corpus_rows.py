#!/usr/bin/env python3
"""The backend rows on a real documentation set, as ratios to the anchors, in one run.

  corpus_rows.py BUILD_DIR FOLDER [PAGE_JSON]

In-process rows run the bench programs (one command call each, process start included) and
their anchors under hyperfine; the page rows come from backend_page.mjs (PAGE_JSON, its output)
and are divided by the same anchors' medians. Report only: always exits 0.
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile

RUNS = 15


def medians(commands):
    with tempfile.TemporaryDirectory() as tmp:
        export = os.path.join(tmp, "times.json")
        subprocess.run(["hyperfine", "--style", "none", "--warmup", "2", "--runs", str(RUNS),
                        "--export-json", export, *commands], check=True,
                       stdout=subprocess.DEVNULL)
        with open(export, encoding="utf-8") as data:
            return [result["median"] * 1000 for result in json.load(data)["results"]]


def main():
    build, folder = sys.argv[1], sys.argv[2]
    page = json.loads(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else None
    q = shlex.quote(folder)
    listing = f"{build}/bench/vorlin_bench_list_markdown_files {q}"
    graph = f"{build}/bench/vorlin_bench_doc_graph_bench {q}"
    markdown_link = r"\[[^\r\n]*?\]\(([^)]+\.md[^)]*)\)"
    wiki_link = r"\[\[([^\]|]+?)(?:\|[^\]]+)?\]\]"
    commands = {
        "find": f"find {q} -name '*.md' -printf '%s %T@ %p\\n' > /dev/null",
        "rg_c": f"rg -c '' -g '*.md' {q} > /dev/null",
        "rg_o": f"rg -U -o -e {shlex.quote(markdown_link)} -e {shlex.quote(wiki_link)} {q} > /dev/null",
        "list": f"{listing} 2>/dev/null",
        "list_content": f"{listing} --content 2>/dev/null",
        "list_content_json": f"{listing} --content --json > /dev/null",
        "graph": f"{graph} --no-json 2>/dev/null",
        "graph_json": f"{graph} > /dev/null 2>&1",
    }
    times = dict(zip(commands, medians(list(commands.values()))))

    def row(label, ours, anchor, goal):
        ratio = ours / times[anchor]
        verdict = "" if goal is None else (" ok" if ratio <= goal else " OVER GOAL")
        goal_text = "" if goal is None else f", goal <= {goal}"
        print(f"{label}: {ratio:.2f} ({ours:.1f} ms vs {anchor} {times[anchor]:.1f} ms{goal_text}){verdict}")

    def streamed_row(label, timed):
        streamed = timed.get("streamed")
        if streamed is None:
            return
        anchor = "find" if label == "listing" else "rg_o"
        print(f"  {label} from the page as a streamed scheme answer (before): "
              f"{streamed / times[anchor]:.2f} ({streamed:.1f} ms); held reply "
              f"{timed['median'] / streamed:.2f} x of it")

    print(f"anchors (medians of {RUNS}): find -printf {times['find']:.1f} ms, rg -c '' "
          f"{times['rg_c']:.1f} ms, rg -U -o {times['rg_o']:.1f} ms")
    row("listing without content, in-process vs find", times["list"], "find", 1.0)
    if page:
        row("listing from the page vs find", page["list"]["median"], "find", 1.5)
        streamed_row("listing", page["list"])
    row("listing with content, in-process vs rg -c ''", times["list_content"], "rg_c", 1.5)
    extra = times["list_content_json"] - times["list_content"]
    print(f"its JSON reply text: +{extra:.1f} ms (goal <= 150 ms)"
          f"{' ok' if extra <= 150 else ' OVER GOAL'}")
    if page:
        row("listing with content from the page vs rg -c ''", page["listContent"]["median"],
            "rg_c", None)
    row("get_doc_graph, in-process vs rg -U -o", times["graph"], "rg_o", 1.2)
    row("get_doc_graph with the JSON reply vs rg -U -o", times["graph_json"], "rg_o", 1.5)
    if page:
        row("get_doc_graph from the page vs rg -U -o", page["graph"]["median"], "rg_o", 1.5)
        streamed_row("get_doc_graph", page["graph"])
    else:
        print("page rows skipped: the desktop build or the end-to-end packages are missing")


if __name__ == "__main__":
    main()
