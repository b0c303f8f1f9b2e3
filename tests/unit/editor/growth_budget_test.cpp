// Every colon command that grows the text refuses, in words and before
// any change, what would take the buffer past its budget; below the
// budget it does its work. A :g of copies used to grow the text until
// memory ran out, :copy never asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/budget.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

// The budget lowered for one test, put back whatever happens.
class SmallBudget {
 public:
  explicit SmallBudget(std::int64_t bytes) { core::SetBufferBudgetBytes(bytes); }
  ~SmallBudget() { core::SetBufferBudgetBytes(core::kBufferBudgetBytes); }
};

std::vector<std::string> lines(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("line " + std::to_string(i) + std::string(90, 'x'));
  return out;
}

TEST(GrowthBudget, CommandsThatGrowTheTextStopAtIt) {
  struct Case {
    const char* name;
    const char* keys;
    bool fits;  // under a 64 KiB budget, with 400 lines of about 100 bytes
  };
  const std::vector<Case> table = {
      {"a copy that fits", ":1,10co $<enter>", true},
      {"a copy past the budget", ":1,$co $<enter>", false},
      {"its short form", ":1,$t 0<enter>", false},
      {"copies under :g", ":g/line/1,$co 5<enter>", false},
      {"copies under :v", ":v/zzz/1,20co $<enter>", false},
      {"a put of many lines", ":1,$y<enter>p", false},
      {"a substitution that fits", ":1,10s/x/yy/g<enter>", true},
      {"a substitution past the budget", ":%s/x/yy/g<enter>", false},
      {"a substitution adding lines", ":%s/x/\\r/g<enter>", false},
      {"substitutions under :g", ":g/line/s/x/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/g<enter>", false},
      {"the repeat of a substitution", ":s/x/yyy/g<enter>:%&&<enter>", false},
      {"a substitution over line breaks", ":%s/x\\nline/yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\\rline/g<enter>", false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    SmallBudget budget(std::int64_t{64} << 10);
    Driven d(lines(400));
    d.Keys(c.keys);
    const std::int64_t count = d.M().LineCount();
    if (c.fits) {
      EXPECT_GE(count, 400);
      EXPECT_FALSE(d.M().CommandError().has_value());
      continue;
    }
    // The refusal leaves the text as the last copy that fitted left it,
    // under the budget, and says why.
    EXPECT_LE(core::BufferCost(d.M()), core::BufferBudgetBytes());
    ASSERT_TRUE(d.M().CommandError().has_value());
    EXPECT_EQ(d.M().CommandError()->message, core::BudgetMessage());
  }
}

}  // namespace
}  // namespace vell::hostile
