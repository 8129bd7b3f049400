#!/usr/bin/env bash
# get_doc_graph against ripgrep searching the same 10,000 documents for the same two patterns
# (-U: the patterns' negated classes cross line breaks, as ours do), and resolve_code_refs with
# 500 references over a 200,000-file tree against find walking it.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
graph="$build/bench/vorlin_bench_doc_graph_bench"
refs="$build/bench/vorlin_bench_code_refs_bench"
for program in "$graph" "$refs"; do
  [[ -x $program ]] || { echo "missing $program: build first" >&2; exit 1; }
done
command -v rg > /dev/null || { echo "ripgrep is missing (scripts/install-deps installs it)" >&2; exit 1; }
docs=.corpus/graph-docs
code=.corpus/graph-code
python3 graph_corpus.py docs "$docs" --documents 10000
python3 graph_corpus.py code "$code" --files 200000

markdown_link='\[[^\r\n]*?\]\(([^)]+\.md[^)]*)\)'
wiki_link='\[\[([^\]|]+?)(?:\|[^\]]+)?\]\]'
rg_links="rg --no-ignore -U -o -e '$markdown_link' -e '$wiki_link' $docs | wc -c"
echo "graph: $($graph $docs --no-json 2>&1), $(eval "${rg_links% | wc -c} | wc -l") lines of rg -o output"
echo "code: $(find $code -type f | wc -l) files, $($refs $code $code.refs 2>&1 >/dev/null)"

# The reply's JSON text is built and written by the JSON library: shown, not held to the target.
python3 compare.py --runs 20 \
  "get_doc_graph vs rg -U -o (all cores)" 1.5 "$graph $docs --no-json | wc -c" "$rg_links" \
  "get_doc_graph with the reply's JSON text vs rg -U -o" - "$graph $docs | wc -c" "$rg_links" \
  "resolve_code_refs (500 references) vs find -type f" 1.2 "$refs $code $code.refs" \
  "find $code -type f"
