// Paths as messages show them.
#include <gtest/gtest.h>

#include <string>

#include "file/path.h"

namespace vell::file {
namespace {

// Splits sample paths into folder and last name, then joins pairs back. A bare name gets folder
// ".", a file under the root gets "/", and doubled or trailing slashes drop out: "a//f" and "a/f/"
// both give "a" and "f".
TEST(PathText, FolderAndBaseName) {
  struct Row {
    const char* Path;
    const char* Folder;
    const char* Base;
  };
  for (const Row& r : {Row{"f", ".", "f"}, Row{"a/f", "a", "f"}, Row{"/f", "/", "f"}, Row{"/a/b/f", "/a/b", "f"},
                       Row{"a//f", "a", "f"}, Row{"a/f/", "a", "f"}, Row{"./f", ".", "f"}, Row{"../f", "..", "f"}}) {
    EXPECT_EQ(r.Folder, FolderOf(r.Path)) << r.Path;
    EXPECT_EQ(r.Base, BaseName(r.Path)) << r.Path;
  }
  EXPECT_EQ("a/b", JoinPath("a", "b"));
  EXPECT_EQ("/b", JoinPath("/", "b"));
  EXPECT_EQ("a/b", JoinPath("a/", "b"));
}

}  // namespace
}  // namespace vell::file
