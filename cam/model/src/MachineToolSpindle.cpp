// The machine tool's spindle and feed state with its SPINDLE record, and
// the commands that append one record each.
#include <chrono>
#include <cmath>
#include <thread>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "display/C3dView.h"
#include "model/ClMillCycle.h"
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "model/ClTurnCycle.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/MachineToolStatus.h"

namespace {

// Affects only how long the picture is held; the recorded dwell and the cycle time use the real
// duration.
constexpr int kDwellDisplayMs = 500;

// Turns null into an empty string, so the commands below accept null for their texts.
CString Text(const char* text) { return CString(text ? text : ""); }

}  // namespace

// ---------------------------------------------------------------------------
// Spindle and feed

void CMachineTool::SetSpindleAndFeed(double speed, int direction, double limit, int mode, double feed,
                                     double plungeFeed, int feedMode, double surfaceSpeed) {
  // The sign of the speed is dropped, because the direction argument alone decides which way the
  // spindle turns. The saved copy is what a later SPINDLE_RESTART brings back.
  dblSpindleSpeed = dblSavedSpindleSpeed = std::fabs(speed);
  dblSavedSurfaceSpeed = dblSurfaceSpeed;
  nSpindleMode = nSavedSpindleMode = mode;
  nSpindleDir = nSavedSpindleDir = direction;
  nFeedMode = nSavedFeedMode = feedMode;
  dblMaxSpindleSpeed = limit;
  dblFeed = feed;
  dblPlungeFeed = plungeFeed;
  dblSurfaceSpeed = surfaceSpeed;
  EmitSpindle();
}

// Forces mode 0 and leaves the feed and the speed limit alone. EmitSpindle then derives the feed
// per revolution again: with feed mode 1 and a feed of 300, going from 1000 to 1500 rev/min
// changes it from 0.3 to 0.2.
void CMachineTool::SetSpindleSpeed(double speed, int direction) {
  dblSpindleSpeed = dblSavedSpindleSpeed = std::fabs(speed);
  nSpindleDir = nSavedSpindleDir = direction;
  nSpindleMode = nSavedSpindleMode = 0;
  dblSavedSurfaceSpeed = dblSurfaceSpeed;
  EmitSpindle();
}

// Changes the current state from the saved one or the reverse, then lets EmitSpindle write the
// record. A command with no case here changes nothing itself but still emits the spindle state.
void CMachineTool::SpindleCommand(int command) {
  switch (command) {
    case SPINDLE_STOP:
    case SPINDLE_STOP_IN_CYCLE:
      // Speed, direction and surface speed are saved before they are cleared, since a restart
      // reads them back from these fields.
      dblSavedSpindleSpeed = dblSpindleSpeed;
      nSavedSpindleDir = nSpindleDir;
      dblSavedSurfaceSpeed = dblSurfaceSpeed;
      nSpindleDir = SPINDLE_STOPPED;
      dblSpindleSpeed = dblSurfaceSpeed = 0.0;
      break;
    case SPINDLE_RESTART:
      // With no known direction to return to, the run is aborted and no record is emitted.
      if (nSavedSpindleDir == SPINDLE_STOPPED) {
        ShowErrorMessage(IDS_SPINDLE_RESTART);
        g_AbortFlag = true;
        return;
      }
      nSpindleDir = nSavedSpindleDir;
      dblSpindleSpeed = dblSavedSpindleSpeed;
      dblSurfaceSpeed = dblSavedSurfaceSpeed;
      break;
    case SPINDLE_REVERSE:
      // The old direction is kept so that SPINDLE_RESUME can undo the reversal. Any direction
      // other than clockwise turns into clockwise.
      nSavedSpindleDir = nSpindleDir;
      nSpindleDir = nSpindleDir == SPINDLE_CLOCKWISE ? SPINDLE_ANTICLOCKWISE : SPINDLE_CLOCKWISE;
      break;
    case SPINDLE_RESUME:
      if (nSavedSpindleDir == SPINDLE_STOPPED) {
        ShowErrorMessage(IDS_SPINDLE_RESTART);
        g_AbortFlag = true;
        return;
      }
      // Unlike a restart, a resume brings back the direction alone and keeps the present speeds.
      nSpindleDir = nSavedSpindleDir;
      break;
    default:
      break;
  }
  EmitSpindle();
}

// Settles the state first, derives the two feeds from it, then writes the record and tells the
// status display. The order matters because the feeds depend on the settled speed. State and
// display are updated even when output is off.
void CMachineTool::EmitSpindle() {
  // In mode 0 the spindle speed decides whether the spindle turns, in the other modes the surface
  // speed does. A spindle found to be standing gets both a stopped direction and zero speed, so
  // the record cannot contradict itself.
  if (nSpindleMode == 0) {
    if (dblSpindleSpeed == 0.0 || nSpindleDir == SPINDLE_STOPPED) {
      nSpindleDir = SPINDLE_STOPPED;
      dblSpindleSpeed = 0.0;
    }
  } else if (dblSurfaceSpeed == 0.0) {
    nSpindleDir = SPINDLE_STOPPED;
    dblSpindleSpeed = 0.0;
  }

  // Here dblFeed is per minute. A feed of 200 at 1000 rev/min gives 0.2 per revolution; a standing
  // spindle gives 0 instead of a division by zero. Feed modes other than 0, 1 and 4 leave both
  // derived feeds as they are.
  if (nFeedMode == 0 || nFeedMode == 1) {
    dblFeedPerMin = dblFeed;
    dblFeedPerRev = dblSpindleSpeed > 0.0 ? dblFeed / dblSpindleSpeed : 0.0;
  } else if (nFeedMode == 4) {
    // The feed holds threads per inch.
    dblFeedPerRev = 25.4 / dblFeed;
    // Ten threads per inch give 2.54 mm per revolution, and at 500 rev/min 1270 mm per minute.
    dblFeedPerMin = dblFeedPerRev * dblSpindleSpeed;
  }

  if (IsOutputOn())
    Emit(new CCL_Spindle(nSpindleMode, dblSpindleSpeed, dblMaxSpindleSpeed, nSpindleDir, nFeedMode,
                              dblFeedPerMin, dblFeedPerRev, dblPlungeFeed, dblSurfaceSpeed));

  CMachineStatus& status = GetMachineStatus();
  status.SetSpindleSpeed(dblSpindleSpeed);
  // Only mode 1 is shown per minute. Mode 0 is shown per revolution, although its feed is held per
  // minute too.
  const BOOL perMinute = nFeedMode == 1;
  status.SetFeed(perMinute ? dblFeedPerMin : dblFeedPerRev, perMinute);
}

// ---------------------------------------------------------------------------
// One-record commands

BOOL CMachineTool::IsPrinting() const { return pView && pView->IsPrinting(); }

// The global state follows the command even when no record is written, so the display stays in
// step with the run. It is not refreshed while the view is printing.
void CMachineTool::SetCoolant(int code) {
  if (IsOutputOn()) Emit(new CCL_Coolant(code));
  g_CoolantState = code;
  if (!IsPrinting()) GetMachineStatus().UpdateState();
}

void CMachineTool::SetSkip(int flag) {
  if (IsOutputOn()) Emit(new CCL_Skip(flag));
  g_SkipState = flag;
  if (!IsPrinting()) GetMachineStatus().UpdateState();
}

void CMachineTool::Insert(const char* text) {
  if (IsOutputOn()) Emit(new CCL_Insert(Text(text)));
}

// Prefix and text are joined without a separator, so any blank between them has to come from the
// caller.
void CMachineTool::Remark(const char* prefix, const char* text) {
  if (!IsOutputOn()) return;
  CString remark = Text(prefix);
  if (text && *text) remark += text;
  Emit(new CCL_Remark(remark));
}

void CMachineTool::Stop(int code) {
  if (IsOutputOn()) Emit(new CCL_Stop(code));
}

void CMachineTool::PPFun(int code, double value) {
  if (IsOutputOn()) Emit(new CCL_PPFun(code, value));
}

void CMachineTool::Vector(int value) {
  if (IsOutputOn()) Emit(new CCL_Vector(value));
}

void CMachineTool::Cutcom(int code) {
  if (IsOutputOn()) Emit(new CCL_Cutcom(code));
}

void CMachineTool::Tlccom(int code, double value) {
  if (IsOutputOn()) Emit(new CCL_Tlccom(code, value));
}

void CMachineTool::SetPartsurf(int flag) {
  if (IsOutputOn()) Emit(new CCL_Partsurf(flag));
}

void CMachineTool::Engrave(const char* text) {
  if (IsOutputOn()) Emit(new CCL_Engrave(Text(text)));
}

void CMachineTool::Goround(const char* contour, const char* profile) {
  if (IsOutputOn()) Emit(new CCL_Goround(Text(contour), Text(profile)));
}

void CMachineTool::AreaClear(const char* contour, const char* islands) {
  if (IsOutputOn()) Emit(new CCL_AreaClear(Text(contour), Text(islands)));
}

void CMachineTool::Proturn(const char* profile) {
  if (IsOutputOn()) Emit(new CCL_Proturn(Text(profile)));
}

// The state is remembered whether or not a record is emitted.
void CMachineTool::SetChuck(int state) {
  if (IsOutputOn()) Emit(new CCL_Chuck(state));
  nChuck = state;
}

void CMachineTool::SetPartCatcher(int state) {
  if (IsOutputOn()) Emit(new CCL_PartCatcher(state));
  nPartCatcher = state;
}

void CMachineTool::Barfeed(double length) {
  if (IsOutputOn()) Emit(new CCL_Barfeed(length));
}

// The dwell counts towards the cycle time even when output is off, so a run without records still
// gives a full time.
void CMachineTool::Dwell(double seconds) {
  // The solid and animated displays hold the picture for a moment.
  if (nDisplayOptions & (DISPLAY_SOLID_CUT | DISPLAY_ANIMATE)) AnimationWait(kDwellDisplayMs);
  if (IsOutputOn()) Emit(new CCL_Dwell(seconds));
  AddDwellTime(seconds);
  ShowCycleTime();
}

// Dwell works in seconds: 1500 ms becomes 1.5.
void CMachineTool::DwellMs(double milliseconds) { Dwell(milliseconds / 1000.0); }

// With output off the number is not stored either, unlike the chuck or coolant state. With output
// on it is stored even if no record is wanted.
void CMachineTool::OperationNumber(int number, BOOL emit) {
  if (!IsOutputOn()) return;
  nOperationNumber = number;
  if (emit && g_OpNumberRecords) Emit(new CCL_OperationNumber(number, nOpNumberExpansion));
}

// Blocks the calling thread. The deadline is set once on the steady clock, so a change of the
// system time cannot stretch or shorten the wait, and the loop sleeps for whatever is left until
// it is reached.
void CMachineTool::AnimationWait(int milliseconds) const {
  if (milliseconds <= 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) std::this_thread::sleep_for(until - now);
}
