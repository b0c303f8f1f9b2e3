/*
 * Runs DetectFiletype over a table of paths and first lines, and compares the filetype name it
 * returns, which is empty when neither tells.
 */
#include "syntax/filetype.h"

#include <gtest/gtest.h>

namespace vell::syntax {
namespace {

// Only the last part of the path counts, so dir.c/file has no extension, and a leading dot does
// not start one: .c gives nothing, while .bashrc is known as a whole name. Case matters, as .C is
// cpp and .c is c. On a #! line, env is passed over with its options and assignments, and a
// version is dropped, so python3.11 gives python.
TEST(DetectFiletype, FromTheNameThenTheFirstLine) {
  struct {
    const char* path;
    const char* firstLine;
    const char* want;
  } cases[] = {
      {"main.c", "", "c"},
      {"src/list.h", "", "c"},
      {"a/b/view.cpp", "", "cpp"},
      {"x.cc", "", "cpp"},
      {"upper.C", "", "cpp"},
      {"tool.py", "", "python"},
      {"app.mjs", "", "javascript"},
      {"package.json", "", "json"},
      {"lib.rs", "", "rust"},
      {"main.go", "", "go"},
      {"install.sh", "", "bash"},
      {"README.md", "", "markdown"},
      {"Makefile", "", "make"},
      {"sub/GNUmakefile", "", "make"},
      {"CMakeLists.txt", "", "cmake"},
      {"/home/u/.bashrc", "", "bash"},
      // The name decides before the first line.
      {"script.py", "#!/bin/sh", "python"},
      // No extension known: the interpreter on the first line.
      {"run", "#!/bin/sh", "bash"},
      {"run", "#!/usr/bin/env bash", "bash"},
      {"run", "#! /usr/bin/python3", "python"},
      {"run", "#!/usr/bin/python3.11 -u", "python"},
      {"run", "#!/usr/bin/env -S python3 -u", "python"},
      {"run", "#!/usr/bin/env LANG=C node", "javascript"},
      {"notes.txt", "#!/bin/bash", "bash"},
      // Nothing says.
      {"notes.txt", "", ""},
      {"data.xyz", "plain text", ""},
      {"run", "#!/usr/bin/env", ""},
      {"run", "#!/usr/bin/perl", ""},
      {"run", "# !/bin/sh", ""},
      {".c", "", ""},
      {"", "", ""},
      {"archive.tar.gz", "", ""},
      {"dir.c/file", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectFiletype(c.path, c.firstLine), c.want) << c.path << " / " << c.firstLine;
  }
}

}  // namespace
}  // namespace vell::syntax
