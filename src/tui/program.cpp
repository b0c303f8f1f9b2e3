#include "tui/program.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <variant>

#include "tui/keys.h"
#include "tui/painter.h"
#include "tui/terminal.h"

namespace vell::tui {

namespace {

using Clock = std::chrono::steady_clock;

// A lone ESC is the esc key once this much silence follows it.
constexpr auto kEscDelay = std::chrono::milliseconds(25);
// Input that never pauses still gets the screen painted this often.
constexpr auto kMaxPaintDelay = std::chrono::milliseconds(100);

int msUntil(Clock::time_point t) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(left) + 1;
}

}  // namespace

Program::Program(ProgramModel& model, ProgramOptions opts) : model_(model), opts_(opts) {}

RunResult Program::Run() {
  RunResult result;
  result.model = &model_;

  detail::Terminal term;  // restores on every way out of this function
  term.Start(opts_.altScreen);
  KeyDecoder decoder;
  Painter painter(detail::TrueColorTerminal());

  bool quit = false;
  bool dirty = true;
  // After a run in the foreground its output stays on the screen until
  // a key comes; then the screen is taken back and painted whole.
  bool holding = false;
  auto deliver = [&](const Event& ev) {
    if (quit) return;
    if (holding && !std::holds_alternative<WindowSizeEvent>(ev)) {
      holding = false;
      term.Resume();
      painter.Invalidate();
    }
    if (model_.Update(ev) == Cmd::Quit) quit = true;
    dirty = true;
    while (!quit) {
      std::optional<ForegroundRun> run = model_.TakeForegroundRun();
      if (!run) break;
      const int status = term.RunForeground(run->Argv, run->Before);
      term.WriteText(model_.ForegroundDone(status));
      holding = true;
    }
  };
  auto deliverAll = [&](const std::vector<Event>& events) {
    for (const auto& ev : events) {
      if (quit) break;
      deliver(ev);
    }
  };

  if (model_.Init() == Cmd::Quit) quit = true;
  std::int64_t width = 0, height = 0;
  const bool haveSize = term.Size(width, height);
  if (haveSize) deliver(WindowSizeEvent{width, height});

  // Idle work asks this between its steps: a key or a signal waiting
  // ends a parse slice at once.
  model_.SetInputWaiting([&term] {
    std::array<pollfd, 2> probe{};
    probe[0] = pollfd{term.WakeFd(), POLLIN, 0};
    probe[1] = pollfd{term.InputFd(), POLLIN, 0};
    return ::poll(probe.data(), probe.size(), 0) > 0;
  });
  struct Unset {
    ProgramModel& m;
    ~Unset() { m.SetInputWaiting({}); }
  } unset{model_};

  std::array<char, 65536> buf{};
  Clock::time_point lastByte = Clock::now();
  Clock::time_point lastPaint = Clock::now();
  auto paint = [&] {
    if (holding) return;
    dirty = false;
    lastPaint = Clock::now();
    std::string extra = model_.TakeTerminalWrites();
    if (term.ScreenFd() < 0 || !haveSize) return;
    extra += painter.Paint(model_.View(), width, height);
    term.Write(extra);
  };

  while (!quit) {
    const bool canPaint = dirty && term.ScreenFd() >= 0 && haveSize && !holding;
    int timeout = -1;
    if (canPaint) {
      timeout = 0;  // paint as soon as no more input is waiting
    } else if (decoder.Pending()) {
      timeout = msUntil(lastByte + kEscDelay);
    }
    const auto deadline = model_.Deadline();
    if (deadline && timeout != 0) {
      const int untilDeadline = msUntil(*deadline);
      timeout = timeout < 0 ? untilDeadline : std::min(timeout, untilDeadline);
    }
    std::array<pollfd, 2> fds{};
    fds[0] = pollfd{term.WakeFd(), POLLIN, 0};
    fds[1] = pollfd{term.InputFd(), POLLIN, 0};
    const int n = ::poll(fds.data(), fds.size(), timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = std::string("poll: ") + std::strerror(errno);
      break;
    }

    // Signals first, whether or not poll saw the wake-up byte (a handler
    // may run between poll's look at the descriptors and its return): a
    // resize that happened before a key was typed reaches the model before
    // that key.
    {
      auto sig = term.TakeSignals();
      if (sig.stop != 0) {
        result.signal = sig.stop;
        break;
      }
      if (sig.suspend) {
        // Returns once continued, with the continue noted: the next turn
        // resumes, unless a terminating signal came meanwhile (a shell
        // that goes away sends SIGHUP, then SIGCONT).
        term.Suspend();
        continue;
      }
      if (sig.resumed && !holding) {
        term.Resume();  // the screen is cleared
        painter.Invalidate();
        dirty = true;
        sig.resized = true;  // it may have changed while stopped
      }
      if (sig.resized) {
        painter.Invalidate();
        dirty = true;
        std::int64_t w = 0, h = 0;
        if (term.Size(w, h) && (w != width || h != height)) {
          width = w;
          height = h;
          deliver(WindowSizeEvent{width, height});
        }
      }
    }
    if (quit) break;

    if (fds[1].revents != 0) {
      const ssize_t r = ::read(term.InputFd(), buf.data(), buf.size());
      if (r > 0) {
        lastByte = Clock::now();
        deliverAll(decoder.Feed(std::string_view(buf.data(), static_cast<std::size_t>(r))));
        if (!quit) model_.InputDone();
        if (dirty && !quit && Clock::now() - lastPaint >= kMaxPaintDelay) paint();
        continue;
      }
      if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of input (or a terminal that hung up): what is held is
      // delivered, then the run ends.
      deliverAll(decoder.Flush());
      if (!quit) result.error = r == 0 ? "end of input" : std::string("read: ") + std::strerror(errno);
      break;
    }

    if (n == 0) {
      if (decoder.Pending() && Clock::now() >= lastByte + kEscDelay) {
        deliverAll(decoder.Flush());
        if (!quit) model_.InputDone();
        continue;
      }
      // The screen first: keys just handled are shown before any idle
      // work (a parse slice) runs, and a key that comes meanwhile is read
      // at the next turn, before the next slice.
      if (dirty) {
        paint();
        continue;
      }
      if (deadline && Clock::now() >= *deadline) {
        if (model_.Tick()) dirty = true;
      }
    }
  }
  return result;  // ~Terminal restores the terminal first
}

}  // namespace vell::tui
