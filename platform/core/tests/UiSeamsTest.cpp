// Checks the user-interface seams: waiting while paused pumps until the
// flag clears and shows then clears the prompt, a headless run never hangs,
// and the headless progress and status sinks record what they are given.
#include "core/UiSeams.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

TEST(UiSeams, WaitWhilePaused) {
  CHeadlessEventPump pump;
  CHeadlessStatusSink status;
  CScopedEventPump p(pump);
  CScopedStatusSink s(status);
  int paused = 0;

  WaitWhilePaused(paused, "PAUSE");
  EXPECT_EQ(pump.Pumps(), 1);
  EXPECT_TRUE(status.Texts().empty());

  // The user clears the flag on the third pump.
  paused = 1;
  pump.SetHook([&] {
    if (pump.Pumps() == 4) paused = 0;
  });
  WaitWhilePaused(paused, "PAUSE");
  EXPECT_EQ(pump.Pumps(), 4);
  EXPECT_EQ(status.Texts(), (std::vector<CString>{"PAUSE", ""}));

  // Nobody can clear the flag without a user interface: no hang.
  pump.SetHook(nullptr);
  paused = 1;
  WaitWhilePaused(paused, "PAUSE");
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(status.Current(), "");
}

TEST(UiSeams, BuiltInSeamsAreSilentAndRestored) {
  CEventPump* builtIn = &GetEventPump();
  int paused = 1;
  WaitWhilePaused(paused, "PAUSE");  // returns at once
  CHeadlessProgressSink progress;
  {
    CScopedProgressSink scope(progress);
    GetProgressSink().BeginProgress(3, "Offsetting ...");
    GetProgressSink().StepProgress();
    GetProgressSink().StepProgress();
    EXPECT_EQ(progress.Count(), 3);
    EXPECT_EQ(progress.Steps(), 2);
    EXPECT_EQ(progress.Text(), "Offsetting ...");
    GetProgressSink().BeginProgress(0, nullptr);
    EXPECT_EQ(progress.Count(), 0);
    EXPECT_EQ(progress.Runs(), 1);
  }
  EXPECT_NE(&GetProgressSink(), &progress);
  EXPECT_EQ(&GetEventPump(), builtIn);
}

TEST(UiSeams, HeadlessPumpServesDescriptorWatchesAndUnwatchesDuringACallback) {
  CHeadlessEventPump pump;
  EXPECT_FALSE(pump.WaitForEvents(0));  // nothing watched, no hook
  int a[2], b[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, a), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, b), 0);
  int callsA = 0, callsB = 0;
  // The first callback removes the other watch before its turn comes.
  ASSERT_TRUE(pump.WatchDescriptor(a[0], [&] {
    char c;
    if (read(a[0], &c, 1) == 1) ++callsA;
    pump.UnwatchDescriptor(b[0]);
  }));
  ASSERT_TRUE(pump.WatchDescriptor(b[0], [&] { ++callsB; }));
  ASSERT_EQ(write(a[1], "x", 1), 1);
  ASSERT_EQ(write(b[1], "y", 1), 1);
  EXPECT_TRUE(pump.WaitForEvents(1000));
  EXPECT_EQ(callsA, 1);
  EXPECT_EQ(callsB, 0);
  pump.Pump();  // nothing ready any more
  EXPECT_EQ(callsA, 1);
  pump.UnwatchDescriptor(a[0]);
  EXPECT_FALSE(pump.WaitForEvents(0));
  for (int fd : {a[0], a[1], b[0], b[1]}) close(fd);
}
