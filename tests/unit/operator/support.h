// Shared by the operator and put tests: a model in a given state, and the
// register check that tells "nothing saved" from "saved this".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model.h"
#include "editor/model.h"

namespace vell::core {

// Readable failure messages for the records the tables compare.
inline void PrintTo(const Position& p, std::ostream* os) { *os << PlusV(p); }
inline void PrintTo(const Register& r, std::ostream* os) {
  *os << "{Type:" << static_cast<int>(r.Type) << " Content:[";
  for (std::size_t i = 0; i < r.Content.size(); ++i) *os << (i ? " " : "") << '"' << r.Content[i] << '"';
  *os << "]}";
}

}  // namespace vell::core

namespace vell::testsupport {

using core::Mode;
using core::Position;
using core::Register;

// What every case starts with in the registers: a charwise "old" in " and
// 0, nothing in 1. A step that saves text moves "old" to 1.
inline const Register kOld{core::CharwiseRegister, {"old"}};

inline std::unique_ptr<editor::Model> MakeModel(std::vector<std::string> lines, Position cursor,
                                                Mode mode = core::NormalMode,
                                                Position anchor = {}) {
  auto m = editor::NewModel(std::move(lines), cursor);
  m->SetMode(mode);
  m->SetAnchorY(anchor.Line);
  m->SetAnchorX(anchor.Col);
  m->UpdateDefaultRegister(kOld.Type, kOld.Content);
  return m;
}

inline Register Reg(core::Model& m, char32_t name) { return m.GetRegister(name).first; }

// saved: what the step should have recorded, or nothing.
inline void ExpectRegisters(core::Model& m, const std::optional<Register>& saved) {
  if (saved) {
    EXPECT_EQ(Reg(m, U'"'), *saved) << "unnamed register";
    EXPECT_EQ(Reg(m, U'0'), *saved) << "register 0";
    EXPECT_EQ(Reg(m, U'1'), kOld) << "register 1";
  } else {
    EXPECT_EQ(Reg(m, U'"'), kOld) << "unnamed register changed";
    EXPECT_EQ(Reg(m, U'0'), kOld) << "register 0 changed";
    EXPECT_EQ(Reg(m, U'1'), Register{}) << "numbered registers rotated";
  }
}

// want: the message, or empty for none.
inline void ExpectError(const core::MaybeError& err, const std::string& want) {
  if (want.empty()) {
    EXPECT_FALSE(err.has_value()) << err->message;
  } else {
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->message, want);
  }
}

// The same for the error the command bar shows.
inline void ExpectError(core::Model& m, const std::string& want) { ExpectError(m.CommandError(), want); }

inline Register CharReg(std::vector<std::string> c) { return {core::CharwiseRegister, std::move(c)}; }
inline Register LineReg(std::vector<std::string> c) { return {core::LinewiseRegister, std::move(c)}; }
inline Register BlockReg(std::vector<std::string> c) { return {core::BlockwiseRegister, std::move(c)}; }

// The lines "line 0", "line 1", ... of a buffer n lines long.
inline std::vector<std::string> ManyLines(std::int64_t n) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

}  // namespace vell::testsupport
