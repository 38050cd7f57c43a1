// The field-table engine on its own, over one record with a field of every
// kind: the record comes back from its archive form the same, and equality
// sees a change in every part that the archive holds and in nothing else.
// (The archive bytes of each kind are held by the tests of the CL records
// and NC operations that use it.)
#include <gtest/gtest.h>

#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/ExprString.h"
#include "model/FieldTable.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "quadrel/Quadrel.h"

namespace {

struct CEveryKind {
  using FieldTableBase = CEveryKind;
  int32_t nCount = 7;
  double dDepth = -2.5;
  CString strName = "SLOT";
  C3dPoint ptStart{1, 2, 3};
  C3dLine line{C3dPoint(0, 0, 0), C3dPoint(3, 4, 0)};
  C3dArc arc{quadrel::kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0)};
  C3dRect rect{C3dPoint(-1, -1, 0), C3dPoint(1, 1, 0)};
  CExprString expr{1.5, 1};
  int32_t nLow = -3;
  int32_t nHigh = 300;
  int32_t nDirection = 1;
  double adSteps[3] = {0.25, 0.5, 0.75};
};

using S = CEveryKind;
constexpr FieldRow<S> kRows[] = {
    FieldOf<&S::nCount>(),
    FieldOf<&S::dDepth>(),
    FieldOf<&S::strName>(),
    FieldOf<&S::ptStart>(),
    FieldOf<&S::line>(),
    FieldOf<&S::arc>(),
    FieldOf<&S::rect>(),
    FieldOf<&S::expr>(),
    FieldZero<S>(),
    FieldPair16<&S::nLow, &S::nHigh>(),
    FieldArcDir<&S::nDirection>(),
    FieldElem<&S::adSteps, 2>(),
};

std::vector<BYTE> Store(S& record) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  SerializeFieldTable<S>(ar, record, kRows);
  ar.Close();
  return file.Detach();
}

TEST(FieldTableTest, EveryKindComesBackFromItsArchiveForm) {
  S written;
  CMemFile file(Store(written));
  CArchive ar(&file, CArchive::load);
  S read;
  read.nCount = 0;
  read.strName = "";
  read.nLow = read.nHigh = 0;
  read.nDirection = 2;
  read.adSteps[0] = read.adSteps[2] = 9.0;
  SerializeFieldTable<S>(ar, read, kRows);
  EXPECT_TRUE(SameFieldTable<S>(written, read, kRows));
  EXPECT_DOUBLE_EQ(read.line.angle, written.line.angle);  // derived from the points read
  EXPECT_EQ(read.adSteps[0], 9.0);                        // only element 2 is a field
}

TEST(FieldTableTest, EqualitySeesEveryArchivedPartAndNothingElse) {
  struct Case {
    const char* what;
    void (*change)(S&);
    bool same;
  } cases[] = {
      {"int", [](S& r) { r.nCount = 8; }, false},
      {"real", [](S& r) { r.dDepth = -2.0; }, false},
      {"text", [](S& r) { r.strName = "SLOTS"; }, false},
      {"point", [](S& r) { r.ptStart.z = 4; }, false},
      {"line end", [](S& r) { r.line.end.y = 5; }, false},
      {"line angle alone", [](S& r) { r.line.angle = 1.0; }, true},
      {"arc direction", [](S& r) { r.arc.dir = quadrel::kArcCW; }, false},
      {"arc radius", [](S& r) { r.arc.radius = 6; }, false},
      {"arc centre", [](S& r) { r.arc.centre.x = 1; }, false},
      {"rect high", [](S& r) { r.rect.high.x = 2; }, false},
      {"expression text", [](S& r) { r.expr.m_strText = "A+1"; }, false},
      {"expression status", [](S& r) { r.expr.m_dwStatus = CExprString::kFailed; }, false},
      {"expression kind", [](S& r) { r.expr.m_nKind = 0; }, false},
      {"pair low half", [](S& r) { r.nLow = -4; }, false},
      {"pair high half", [](S& r) { r.nHigh = 301; }, false},
      {"arc direction word", [](S& r) { r.nDirection = 2; }, false},
      {"array element in the table", [](S& r) { r.adSteps[2] = 1.0; }, false},
      {"array element outside it", [](S& r) { r.adSteps[1] = 1.0; }, true},
  };
  for (const Case& c : cases) {
    const S original;
    S changed;
    c.change(changed);
    EXPECT_EQ(SameFieldTable<S>(original, changed, kRows), c.same) << c.what;
  }
}

}  // namespace
