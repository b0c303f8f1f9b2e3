/*
 * Checks that a process is recognised as still running by its pid, boot id and start time
 * together, so that a recycled pid or a reboot is not mistaken for the old process. The tests take
 * the identity of the current process and change one field at a time, and fork real children where
 * a dead or renamed process is needed.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "journal/owner.h"

using namespace vell::journal;

TEST(Owner, ThisProcessIsRunning) {
  ProcessIdentity me = CurrentProcess();
  EXPECT_EQ(::getpid(), me.Pid);
  EXPECT_EQ(36u, me.BootId.size()) << me.BootId;
  EXPECT_GT(me.StartTime, 0u);
  EXPECT_TRUE(IsRunning(me));
}

TEST(Owner, OthersAreNotRunning) {
  ProcessIdentity me = CurrentProcess();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  // Until it is reaped, an exited child still holds its pid as a zombie, so the wait has to come
  // before the pid is tested as gone.
  ASSERT_EQ(child, ::waitpid(child, nullptr, 0));

  ProcessIdentity dead = me;
  dead.Pid = child;
  ProcessIdentity otherBoot = me;
  otherBoot.BootId = "00000000-1111-2222-3333-444444444444";
  ProcessIdentity reusedPid = me;  // same pid, a later process
  reusedPid.StartTime = me.StartTime + 1;
  ProcessIdentity none = me;
  none.Pid = 0;
  for (const auto& [id, why] : std::vector<std::pair<ProcessIdentity, const char*>>{
           {dead, "exited"}, {otherBoot, "another boot"}, {reusedPid, "pid reused"}, {none, "no pid"}})
    EXPECT_FALSE(IsRunning(id)) << why;
}

// The command name in /proc/<pid>/stat may hold spaces and parentheses;
// the start time must still be field 22.
TEST(Owner, StartTimeSurvivesAStrangeCommandName) {
  int toChild[2], toParent[2];
  ASSERT_EQ(0, ::pipe(toChild));
  ASSERT_EQ(0, ::pipe(toParent));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (::read(toChild[0], &c, 1) != 1) ::_exit(1);
    ::prctl(PR_SET_NAME, "x) 1 2 (3 4 5", 0, 0, 0);
    if (::write(toParent[1], "n", 1) != 1) ::_exit(1);
    if (::read(toChild[0], &c, 1) != 1) ::_exit(1);
    ::_exit(0);
  }
  auto before = ProcessStartTime(child);
  // The count of 1 sends only the "g". The child's second read therefore blocks until the "q"
  // below, which keeps it alive, under its new name, while the start time is read again.
  ASSERT_EQ(1, ::write(toChild[1], "go", 1));
  char c;
  ASSERT_EQ(1, ::read(toParent[0], &c, 1));
  auto after = ProcessStartTime(child);
  ASSERT_EQ(1, ::write(toChild[1], "q", 1));
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before, after);
  EXPECT_FALSE(ProcessStartTime(child).has_value()) << "gone after it exited";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}
