// :source: what is not a regular file is refused in words, and the text
// stays as it was (a folder once ended the editor from inside the stream).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "command/registry.h"
#include "editor/model.h"

namespace vell {
namespace {

std::string message(const core::MaybeError& e) { return e ? e->message : "(none)"; }

TEST(Source, RefusesWhatIsNotARegularFile) {
  char tmpl[] = "/tmp/vell-source-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = dir + "/ok";
  std::ofstream(script) << "\" a comment\nset ts=4\nset nosuchoption\n";
  const struct {
    std::string Arg;
    std::string Want;
  } cases[] = {
      {dir, "Cannot read " + dir + ": it is a folder"},
      {fifo, "Cannot read " + fifo + ": it is not a regular file"},
      {dir + "/missing", "Cannot read " + dir + "/missing: No such file or directory"},
      // A script runs on past a bad line and names it.
      {script, script + ":3: Unknown option: nosuchoption"},
  };
  for (const auto& c : cases) {
    auto m = editor::NewModel({"text"}, core::Position{0, 0});
    m->Init();
    EXPECT_EQ(message(command::DefaultRegistry().Execute(*m, "source " + c.Arg)), c.Want) << c.Arg;
    EXPECT_EQ(m->Line(0), "text") << c.Arg;
  }
  ::unlink(fifo.c_str());
  ::unlink(script.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace vell
