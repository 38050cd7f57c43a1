// Shared fixtures of the toolpath routine tests: a machine that writes every
// call as one line of text (moves shorter than 1e-5 dropped unless forced,
// as the machine tool does), and a fixture with a recording message service,
// identity transforms and a running program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "offset/OffsetTuning.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"

namespace pathtest {

// A number as the log writes it: three decimals at most, no trailing zeros.
inline std::string Num(double v) {
  char text[64];
  // The format always prints a decimal point, so stripping zeros stops there and never eats into
  // the whole part: 100 becomes "100.000", then "100.", then "100", and 12.5 becomes "12.5".
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s(text);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.0004 prints as "-0.000" and is stripped to "-0"; it must read
  // the same as zero in comparisons.
  if (s == "-0") s = "0";
  return s;
}

inline std::string Pt(const C3dPoint& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

// Queries are answered from the public fields, which a test sets before it runs a routine. Calls
// that act become lines in the log; Goto, GotoZ and GoCirc also update the position, while cycle
// records do not.
class CRecordingMachine : public IPathMachine {
 public:
  int machineType = 1;
  int turret = 1;
  int toolType = 0;
  int toolSide = 1;
  double diameter = 10.0;
  double cornerRadius = 0.0;
  double lead = 0.0;
  int spindleDir = 0;
  double spindleSpeed = 1000.0;
  double clearPlane = 50.0;
  double workSurface = 0.0;
  double cldist = 5.0;
  C3dPoint position{0.0, 0.0, 100.0};
  // The user cancels at this call of CheckCancel (0: never).
  int cancelAtWait = 0;
  int waits = 0;
  // Called with every line after it is logged.
  std::function<void(const std::string&)> onNote;

  std::vector<std::string> log;
  // Arcs whose start and end lie at different distances from the centre.
  std::vector<std::string> badArcs;

  // ---- IOffsetMachine
  int GetMachineType() const override { return machineType; }
  int GetActiveTurret() const override { return turret; }
  int GetToolType() const override { return toolType; }
  int GetToolSide() const override { return toolSide; }
  double GetToolBallRadius() const override { return cornerRadius; }
  void Cutcom(int side) override { Note("CUTCOM " + std::to_string(side)); }
  void SetFincut(double, double) override {}
  void SetArctol(double) override {}

  // ---- State
  C3dPoint GetPosition() const override { return position; }
  double GetToolDiameter() const override { return diameter; }
  double GetMillToolRadius() const override { return cornerRadius; }
  double GetToolLead() const override { return lead; }
  int GetSpindleDirection() const override { return spindleDir; }
  double GetSpindleSpeed() const override { return spindleSpeed; }
  double GetClearPlane() const override { return clearPlane; }
  double GetWorkSurface() const override { return workSurface; }
  double GetCldist() const override { return cldist; }

  // ---- Moves
  void Goto(const C3dPoint& p, int rapid, bool force) override {
    // A dropped move leaves the position alone, so the length counts from the last move made. With
    // the limit of 1e-5, two steps of 6e-6 in one direction drop the first and log the second,
    // which is then 1.2e-5 away.
    if (!force && p.DistanceXYZ(position) <= kMachineMinMove) return;
    // A forced move reads "F! 10,0,-6", so the prefix "F " finds only the unforced feeds.
    Note(std::string(rapid ? "R" : "F") + (force ? "! " : " ") + Pt(p));
    position = p;
  }
  void GotoZ(double z, bool force) override {
    // Logged even when Z does not change; X and Y stay as they were.
    Note(std::string(force ? "Z! " : "Z ") + Num(z));
    position.z = z;
  }
  void GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) override {
    // Both radii must be taken before the position moves to the end. From 20,0 about 0,0 to 0,25
    // they are 20 and 25, and the arc goes into badArcs as well as the log.
    const double r0 = centre.Distance(position), r1 = centre.Distance(end);
    const std::string line = "A" + std::to_string(direction) + " " + Num(centre.x) + "," + Num(centre.y) +
                             " " + Pt(end);
    if (std::fabs(r0 - r1) > 1e-6) badArcs.push_back(line);
    Note(line);
    position = end;
  }
  void Dwell(double seconds) override { Note("DWELL " + Num(seconds)); }
  void SpindleCommand(int command) override { Note("SPINDLE " + std::to_string(command)); }
  void SetOrigin(const C3dPoint& p, int number) override { Note("ORIGIN " + Pt(p) + " #" + std::to_string(number)); }
  int CheckCancel() override {
    // The count goes up before the comparison, so 3 cancels at the third call and 0 never matches.
    // The cancel is passed on through g_UserCancel alone; the return value stays 0.
    if (++waits == cancelAtWait) g_UserCancel = 1;
    return 0;
  }

  // ---- Records
  void Drill(double r, double rp, double d, double c, double dw, int f, int n, const CArray<double>* l) override {
    NoteCycle("DRILL", r, rp, d, c, dw, f, n, l);
  }
  void DrillDeep(double r, double rp, double d, double c, double dw, int f, int n,
                 const CArray<double>* l) override {
    NoteCycle("DEEP", r, rp, d, c, dw, f, n, l);
  }
  void DrillPeck(double r, double rp, double d, double c, double dw, int f, int n,
                 const CArray<double>* l) override {
    NoteCycle("PECK", r, rp, d, c, dw, f, n, l);
  }
  void Ream(double r, double rp, double d, double c, double dw, int f, int n) override {
    // No level list is passed, so the line has no brackets. A drilling cycle given an empty list
    // still ends in "[]".
    NoteCycle("REAM", r, rp, d, c, dw, f, n, nullptr);
  }
  void Bore(double r, double rp, double d, double c, double dw, int f, int n) override {
    NoteCycle("BORE", r, rp, d, c, dw, f, n, nullptr);
  }
  void Tap(double r, double rp, double d, double c, double dw, int f, int n) override {
    NoteCycle("TAP", r, rp, d, c, dw, f, n, nullptr);
  }
  void RectPocket(double rp, double b, double c, const C3dPoint& centre, double w, double h, double a, int n,
                  int climb) override {
    Note("RECTPOCKET " + Num(rp) + " " + Num(b) + " " + Num(c) + " " + Pt(centre) + " " + Num(w) + " " + Num(h) +
         " " + Num(a) + " " + std::to_string(n) + " " + std::to_string(climb));
  }
  void CircPocket(double rp, double b, double c, const C3dPoint& centre, double r, int n, int climb) override {
    Note("CIRCPOCKET " + Num(rp) + " " + Num(b) + " " + Num(c) + " " + Pt(centre) + " " + Num(r) + " " +
         std::to_string(n) + " " + std::to_string(climb));
  }
  void EndCycle() override { Note("END"); }

  // The lines that begin with prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
      // A line shorter than the prefix does not match. The space in "R " matters, since "R" alone
      // would also find REAM and RECTPOCKET.
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }

 private:
  // A change of the record level is logged before the call that sees it.
  void Note(const std::string& line) {
    // The level is compared only when a call is logged, so a change undone before the next call
    // leaves no line. onNote is not called for the LEVEL line itself.
    if (g_RecordLevel != m_level) {
      m_level = g_RecordLevel;
      log.push_back("LEVEL " + std::to_string(m_level));
    }
    log.push_back(line);
    // Called after the line is stored, so a callback can already find it at the end of the log.
    if (onNote) onNote(line);
  }
  void NoteCycle(const char* name, double r, double rp, double d, double c, double dw, int f, int n,
                 const CArray<double>* levels) {
    std::string line = std::string(name) + " " + Num(r) + " " + Num(rp) + " " + Num(d) + " " + Num(c) + " " +
                       Num(dw) + " " + std::to_string(f) + " " + std::to_string(n);
    if (levels) {
      line += " [";
      // Levels -4 and -8 are written as "[-4 -8]", with a space before each one but the first.
      for (int i = 0; i < levels->GetSize(); ++i) line += (i ? " " : "") + Num((*levels)[i]);
      line += "]";
    }
    Note(line);
  }
  int m_level = 0;
};

class PathFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPathMessages();
    // The tuning, the transforms and the g_ flags outlive a single test, so each test sets them to
    // known values before it starts.
    SetOffsetTuning(COffsetTuning());
    ResetAffineTransforms();
    g_AbortFlag = false;
    g_Running = 1;
    g_UserCancel = 0;
    g_RecordLevel = 0;
    engine.Attach(&machine);
  }
  void TearDown() override {
    ResetAffineTransforms();
    g_AbortFlag = false;
    // Tests that follow without this fixture then find no program running and no cancel or abort
    // pending.
    g_Running = 0;
    g_UserCancel = 0;
    g_RecordLevel = 0;
  }

  // Holes at the points, in order.
  void AddHoles(std::initializer_list<C3dPoint> holes) {
    // Each hole is a span made from one point. Spans are appended, so several calls add up and
    // their order is the order in the contour.
    for (const C3dPoint& p : holes) engine.m_lstContour.AddTail(CSpan(p));
  }
  void AddOrigin(const C3dPoint& p, int fixture) {
    CSpan span(p);
    span.m_nType = CSpan::kOffset;
    // The number is stored in 16 bits, so it must lie between -32768 and 32767.
    span.m_nID = static_cast<int16_t>(fixture);
    engine.m_lstContour.AddTail(span);
  }
  // A fresh start for the next case of a table.
  void StartCase() {
    // The engine's lists, the machine's position and settings, g_UserCancel and g_RecordLevel are
    // not reset, so a case that depends on them must set them itself.
    messages.Clear();
    machine.log.clear();
    machine.badArcs.clear();
    g_AbortFlag = false;
  }
  // The refusal left no trace but its message and the abort flag.
  void ExpectRefused(UINT id) {
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{id});
    EXPECT_TRUE(g_AbortFlag);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(machine.log.empty()) << machine.log.front();
  }

  CHeadlessMessageService messages;
  // Takes a reference to the service, so it must be declared after it: members are destroyed in
  // reverse order, and the scope ends while the service still exists. The engine likewise follows
  // the machine it is attached to.
  CScopedMessageService scopedMessages{messages};
  CRecordingMachine machine;
  CPathEngine engine;
};

using Log = std::vector<std::string>;

}  // namespace pathtest
