// :r FILE: what is not a regular file is refused in words, and the text
// stays as it was (a folder once ended the editor from inside the stream,
// as it did for :source).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "command/registry.h"
#include "editor/model.h"

namespace vell {
namespace {

std::string message(const core::MaybeError& e) { return e ? e->message : "(none)"; }

TEST(Read, RefusesWhatIsNotARegularFile) {
  char tmpl[] = "/tmp/vell-read-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = dir + "/two";
  std::ofstream(file) << "one\ntwo\n";
  const struct {
    std::string Arg;
    std::string Want;
    std::vector<std::string> Text;
  } cases[] = {
      {dir, "Can't read file " + dir + ": it is a folder", {"text"}},
      {"/", "Can't read file /: it is a folder", {"text"}},
      {fifo, "Can't read file " + fifo + ": it is not a regular file", {"text"}},
      {dir + "/missing", "Can't open file " + dir + "/missing", {"text"}},
      {file, "(none)", {"text", "one", "two"}},
  };
  for (const auto& c : cases) {
    auto m = editor::NewModel({"text"}, core::Position{0, 0});
    m->Init();
    EXPECT_EQ(message(command::DefaultRegistry().Execute(*m, "r " + c.Arg)), c.Want) << c.Arg;
    EXPECT_EQ(m->Text().ToVector(), c.Text) << c.Arg;
  }
  ::unlink(fifo.c_str());
  ::unlink(file.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace vell
