// The real editor model seen through the contract alone: every call goes to
// it, except that TakeLines and InsertLines are the contract's own line by
// line forms. Running a step on both shows the editor's bulk line moves
// change nothing anyone can see.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"
#include "unit/forwarding_model.h"

namespace vell::testsupport {

class LineByLine final : public ForwardingModel {
 public:
  using ForwardingModel::ForwardingModel;
};

}  // namespace vell::testsupport
