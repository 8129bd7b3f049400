#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vorlin::documents::testing {

// A project folder with the awkward cases, and a folder outside it:
//   proj/a.md, " a.md", .md, guide/a.md, guide/intro.md, guide/old/x.md, guide/older/y.md,
//   old/z.md, dir.md/inner.md (a folder named like a document), latin1.md (not UTF-8),
//   "bad\xFF.md" (a name that is not UTF-8), fifo.md (a FIFO), x.sh, README.MD,
//   notes.markdown, node_modules/pkg/readme.md, Node_Modules/x.md, .git/x.md, dist/x.md;
//   links: link-in.md -> guide/intro.md, link-out -> ../outside, link-outfile.md ->
//   ../outside/secret.md, guide-link -> guide, dangling.md -> nowhere.md
//   outside/secret.md
class DocumentTree {
 public:
  DocumentTree() {
    write("a.md", "# A\n");
    write(" a.md", "blank first\n");
    write(".md", "dot\n");
    write("guide/a.md", "# Guide A\n");
    write("guide/intro.md", "# Intro\n");
    write("guide/old/x.md", "old\n");
    write("guide/older/y.md", "older\n");
    write("old/z.md", "root old\n");
    write("dir.md/inner.md", "inner\n");
    write("latin1.md", "caf\xE9\n");
    write("bad\xFF.md", "fine text\n");
    write("x.sh", "#!/bin/sh\necho secret\n");
    write("README.MD", "upper\n");
    write("notes.markdown", "long ext\n");
    write("node_modules/pkg/readme.md", "dep\n");
    write("Node_Modules/x.md", "walked\n");
    write(".git/x.md", "git\n");
    write("dist/x.md", "dist\n");
    temp_.write_file("outside/secret.md", "# Secret\n");
    temp_.fifo("proj/fifo.md");
    link("guide/intro.md", "link-in.md");
    link("../outside", "link-out");
    link("../outside/secret.md", "link-outfile.md");
    link("guide", "guide-link");
    link("nowhere.md", "dangling.md");
  }

  std::string root() const { return (temp_.path() / "proj").string(); }
  std::filesystem::path outside() const { return temp_.path() / "outside"; }
  std::string read(const std::string& relative) const {
    return testing_support::read_file(temp_.path() / "proj" / relative);
  }
  void write(const std::string& relative, std::string_view bytes) const {
    temp_.write_file("proj/" + relative, bytes);
  }

 private:
  void link(const std::string& target, const std::string& name) const {
    temp_.symlink(target, "proj/" + name);
  }

  testing_support::TempDir temp_;
};

}  // namespace vorlin::documents::testing
