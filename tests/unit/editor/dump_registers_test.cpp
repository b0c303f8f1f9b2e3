// The dump written in pieces, and registers that share their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/buffer.h"
#include "editor/model.h"
#include "format/record.h"

namespace vell {
namespace {

using Lines = std::vector<std::string>;

// The record form as the record writer builds it whole.
std::string wholeRecord(const core::Buffer& b, bool escape) {
  format::List lines;
  for (const auto& l : b.ToVector()) lines.Add(escape ? format::EscapeControls(l) : l);
  return format::Record()
      .Field("Id", b.Id)
      .Field("Filename", b.Filename)
      .Field("Filetype", b.Filetype)
      .Raw("Lines", lines.Str())
      .Field("Modified", b.Modified)
      .Field("Loaded", b.Loaded)
      .Field("Listed", b.Listed)
      .Str();
}

TEST(DumpPieces, PiecesJoinToTheWholeRecord) {
  const std::vector<Lines> buffers = {
      {""},
      {"hello"},
      {"a", "", "b c"},
      {"esc \x1b[2J", "tab\there", "del\x7f"},
      Lines(20000, "a line of text"),  // many pieces
  };
  for (const auto& lines : buffers) {
    for (bool escape : {false, true}) {
      const core::Buffer b = core::NewEmptyBuffer(lines);
      std::vector<std::string> pieces;
      core::WritePlusV(b, escape, [&](std::string_view p) { pieces.emplace_back(p); });
      std::string joined;
      for (const auto& p : pieces) {
        // A piece ends once it has passed 64 KiB: at most one line more.
        EXPECT_LE(p.size(), (std::size_t{1} << 16) + 64);
        joined += p;
      }
      EXPECT_EQ(joined, wholeRecord(b, escape));
      EXPECT_EQ(core::PlusV(b, escape), joined);
      if (lines.size() > 10000) {
        EXPECT_GT(pieces.size(), 1u);
      }
    }
  }
}

TEST(DumpPieces, WriteDumpGivesTheDump) {
  auto m = editor::NewModel(Lines(9000, "some text here"), {3, 2});
  std::string streamed;
  editor::WriteDump(*m, false, [&](std::string_view p) { streamed += p; });
  EXPECT_EQ(streamed, editor::Dump(*m));
  EXPECT_NE(streamed.find("PRINTING ACTIVE WINDOW: &{Id:"), std::string::npos);
}

// Registers written together share one copy of the lines, yet each one
// reads as its own: a later write to one leaves the others as they were,
// and the table of all registers follows every write.
TEST(SharedRegisters, EachRegisterStillReadsAsItsOwn) {
  auto m = editor::NewModel({"x"}, {0, 0});
  m->UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{"one", "two"});
  const core::RegisterTable before = m->Registers();
  EXPECT_EQ(before.at(U'0').Content, (Lines{"one", "two"}));
  EXPECT_EQ(before.at(U'"').Content, (Lines{"one", "two"}));

  ASSERT_FALSE(m->SetRegister(U'"', core::CharwiseRegister, {"new"}).has_value());
  EXPECT_EQ(m->GetRegister(U'0').first, (core::Register{core::LinewiseRegister, {"one", "two"}}));
  EXPECT_EQ(m->GetRegister(U'"').first, (core::Register{core::CharwiseRegister, {"new"}}));
  EXPECT_EQ(m->Registers().at(U'"').Content, Lines{"new"});
  EXPECT_EQ(before.at(U'"').Content, (Lines{"one", "two"}));  // the copy taken earlier

  // The next save rotates the shared lines into 1; 0 and " get the new ones.
  m->UpdateDefaultRegister(core::CharwiseRegister, std::vector<std::string>{"three"});
  EXPECT_EQ(m->GetRegister(U'1').first.Content, (Lines{"one", "two"}));
  EXPECT_EQ(m->GetRegister(U'0').first.Content, Lines{"three"});
  EXPECT_EQ(m->Registers().at(U'1').Content, (Lines{"one", "two"}));
  EXPECT_EQ(m->Registers().size(), 44u);

  // What GetRegister handed out is a copy: changing it changes no register.
  auto [reg, found] = m->GetRegister(U'0');
  ASSERT_TRUE(found);
  reg.Content.push_back("changed");
  EXPECT_EQ(m->GetRegister(U'0').first.Content, Lines{"three"});
  EXPECT_EQ(m->GetRegister(U'"').first.Content, Lines{"three"});
}

}  // namespace
}  // namespace vell
