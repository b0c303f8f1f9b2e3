// The model's side of the message area and the log of messages.
#include <algorithm>

#include "core/budget.h"
#include "editor/message_area.h"
#include "editor/model.h"

namespace vell::editor {

namespace {

// :messages keeps this many.
constexpr std::size_t kMessageLogSize = 200;

bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

std::string_view Model::shownMessage(bool& error) const {
  error = false;
  if (bar_.Error) {
    error = true;
    return bar_.Error->message;
  }
  if (blank(bar_.Output)) return {};
  return bar_.Output;
}

bool Model::MessageAreaOpen() const {
  // On a terminal too small for a message row above the prompt, or so
  // narrow that every message would wrap into a listing, the command bar
  // shows a message's first row as it always did.
  // A question (the journal's, a confirmed substitution's) is answered by
  // the next key, which the area must not take to close itself.
  if (mode_ == core::CommandMode || AskingAboutJournal() || search_.Confirm || winW_ < kMinAreaWidth ||
      winH_ < kMinAreaHeight) {
    return false;
  }
  bool error = false;
  const std::string_view text = shownMessage(error);
  if (text.empty()) return false;
  // Most messages are short: one row without laying them out.
  if (static_cast<std::int64_t>(text.size()) <= winW_ && text.find('\n') == std::string_view::npos) {
    return false;
  }
  return MessageRows().size() > 1;
}

const std::vector<std::string>& Model::MessageRows() const {
  bool error = false;
  const std::string_view text = shownMessage(error);
  // The screen asks several times a key: the rows are laid out once for a
  // message and a width.
  if (wrapMemo_.Width != winW_ || text != wrapMemo_.Text) {
    wrapMemo_.Width = winW_;
    wrapMemo_.Text.assign(text);
    wrapMemo_.Rows = WrapMessage(text, winW_);
  }
  return wrapMemo_.Rows;
}

void Model::noteMessage() {
  bool error = false;
  const std::string_view text = shownMessage(error);
  if (error == lastMessageError_ && text == lastMessage_) return;
  lastMessageError_ = error;
  lastMessage_.assign(text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                         static_cast<std::int64_t>(text.size()), kMaxMessageBytes))));
  messageTop_ = 0;
  if (lastMessage_.empty()) return;
  messageLog_.push_back(lastMessage_);
  while (messageLog_.size() > kMessageLogSize) messageLog_.pop_front();
}

std::vector<std::string> Model::MessageListing() {
  return std::vector<std::string>(messageLog_.begin(), messageLog_.end());
}

bool Model::messageAreaKey(const tui::Key& key) {
  const auto rows = static_cast<std::int64_t>(MessageRows().size());
  const AreaKey what = MessageAreaKey(key, rows, core::SatSub(winH_, 1), messageTop_);
  if (what == AreaKey::Stay) return true;
  // Closed: the message has been read; the screen comes back whole.
  bar_.Error = std::nullopt;
  bar_.Output.clear();
  noteMessage();
  return what == AreaKey::Close;
}

}  // namespace vell::editor
