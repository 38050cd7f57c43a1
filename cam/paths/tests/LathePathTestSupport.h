// Shared fixture of the lathe cycle tests: the recording machine with a
// lathe tool (width, tip radius, approach, angles, offsets) that also logs
// threading moves, cycle records and profile elements, one line each.
#pragma once

#include "PathTestSupport.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace pathtest {

// The lathe overrides log through Record rather than the base class's Note, which is private
// there. They therefore write no LEVEL line of their own: a changed record level appears in the
// log only at the next call that goes through Note.
class CLatheRecordingMachine : public CRecordingMachine {
 public:
  double toolWidth = 0.0;
  double tipRadius = 0.0;
  int approachZ = 1;
  int approachX = 1;
  double primaryAngle = 0.0;
  double includedAngle = 0.0;
  double offsetZ = 0.0;
  double offsetX = 0.0;
  double cutDepth = 2.0;
  // The exact end of every move that was made.
  std::vector<C3dPoint> ends;

  CLatheRecordingMachine() {
    // Replaces the base defaults, type 1 and a start at 0,0,100. Because the position is the
    // origin, a first unforced Goto to 0,0,0 is dropped as too short.
    machineType = 2;
    position = C3dPoint(0, 0, 0);
  }

  double GetDepth() const override { return cutDepth; }
  void Goto(const C3dPoint& p, int rapid, bool force) override {
    // The base class may drop a short move, so a grown log is the sign that the move was made. The
    // test is for any growth because a move can add two lines, a LEVEL line and its own. The ends
    // keep full precision where the log rounds to three decimals; GotoZ, GoCirc and Screwcut add
    // no end.
    const size_t before = log.size();
    CRecordingMachine::Goto(p, rapid, force);
    if (log.size() != before) ends.push_back(p);
  }
  double GetToolWidth() const override { return toolWidth; }
  double GetToolTipRadius() const override { return tipRadius; }
  void GetToolApproach(int& first, int& second) const override {
    first = approachZ;
    second = approachX;
  }
  void GetToolAngles(double& primary, double& included) const override {
    primary = primaryAngle;
    included = includedAngle;
  }
  void GetToolOffsets(double& z, double& x) const override {
    z = offsetZ;
    x = offsetX;
  }
  void Screwcut(const C3dPoint& end) override {
    Record("S " + Pt(end));
    // The next Goto measures its length from here, so the thread's end must become the position.
    // The cycle records below leave the position as it is.
    position = end;
  }
  void ThreadCycle(const C3dPoint& s, const C3dPoint& e, double d, double w, double fa, double rd, int nr, int nf,
                   int ns, double fr, int ft, int ex) override {
    Record("THREAD " + Pt(s) + " " + Pt(e) + " " + Num(d) + " " + Num(w) + " " + Num(fa) + " " + Num(rd) + " " +
           std::to_string(nr) + " " + std::to_string(nf) + " " + std::to_string(ns) + " " + Num(fr) + " " +
           std::to_string(ft) + " " + std::to_string(ex));
  }
  void GrooveCycle(const C3dPoint& s, const C3dPoint& e, int external, int plunge) override {
    Record("GROOVE " + Pt(s) + " " + Pt(e) + " " + std::to_string(external) + " " + std::to_string(plunge));
  }
  void TrepanCycle(const C3dPoint& s, const C3dPoint& e, int external, int plunge) override {
    Record("TREPAN " + Pt(s) + " " + Pt(e) + " " + std::to_string(external) + " " + std::to_string(plunge));
  }
  void TurnCycle(const C3dPoint& s, const C3dPoint& e, int flag) override { Corners("TURN", s, e, flag); }
  void FaceCycle(const C3dPoint& s, const C3dPoint& e, int flag) override { Corners("FACE", s, e, flag); }
  void BoxTurnCycle(const C3dPoint& s, const C3dPoint& e, int flag) override { Corners("BOXTURN", s, e, flag); }
  void BoxFaceCycle(const C3dPoint& s, const C3dPoint& e, int flag) override { Corners("BOXFACE", s, e, flag); }
  void CycleGeometry(const C3dBase& span, bool first, bool mirror) override {
    // The words "first" and "mirror" appear only when their flag is set, as in "GEOM first 0,0,0
    // 10,0,0", so the prefix "GEOM first" picks out the opening spans.
    Record(std::string("GEOM ") + (first ? "first " : "") + (mirror ? "mirror " : "") + Pt(span.GetStartPoint()) +
           " " + Pt(span.GetEndPoint()));
  }

 private:
  void Record(const std::string& line) {
    log.push_back(line);
    if (onNote) onNote(line);
  }
  void Corners(const char* name, const C3dPoint& s, const C3dPoint& e, int flag) {
    Record(std::string(name) + " " + Pt(s) + " " + Pt(e) + " " + std::to_string(flag));
  }
};

// A closed rectangle, anticlockwise from its top-right corner, as the
// list's only outline; the list is named first.
inline void SetRectangle(CLinkList& list, const char* name, double x1, double y1, double x2, double y2) {
  list.Init(name);
  // Each edge starts where the one before it ends. Corners 5,15 and 60,45 give 60,45 to 5,45 to
  // 5,15 to 60,15 and back to 60,45. The direction is anticlockwise only while x1 < x2 and y1 <
  // y2; swapping one pair reverses it.
  list.AddTail(CSpan(C3dPoint(x2, y2, 0), C3dPoint(x1, y2, 0)));
  list.AddTail(CSpan(C3dPoint(x1, y2, 0), C3dPoint(x1, y1, 0)));
  list.AddTail(CSpan(C3dPoint(x1, y1, 0), C3dPoint(x2, y1, 0)));
  list.AddTail(CSpan(C3dPoint(x2, y1, 0), C3dPoint(x2, y2, 0)));
}

class LatheFixture : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    // Must follow the base SetUp, which attaches the engine to the plain machine.
    engine.Attach(&lathe);
  }
  // Hides the base method, which is not virtual. The tool fields of the lathe keep their values,
  // so a case that changes one must set it again for the next.
  void StartCase() {
    PathFixture::StartCase();
    lathe.log.clear();
    lathe.ends.clear();
    lathe.position = C3dPoint(0, 0, 0);
  }
  // The Y of every line of the log that begins with prefix, parsed from
  // its point "x,y,z".
  std::vector<double> Ys(const std::string& prefix) const {
    std::vector<double> ys;
    for (const std::string& line : lathe.Lines(prefix)) {
      // The number after the first comma is the Y, and stod stops at the second comma: "R 50,40,0"
      // gives 40. A line with two points yields the Y of the first. The prefix must select lines
      // that hold a point.
      const size_t comma = line.find(',');
      ys.push_back(std::stod(line.substr(comma + 1)));
    }
    return ys;
  }

  CLatheRecordingMachine lathe;
};

}  // namespace pathtest
