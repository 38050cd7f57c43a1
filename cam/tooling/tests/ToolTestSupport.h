// Shared helpers of the tool tests: the classes and texts registered once,
// a document that tells the archive its program-file version, archiving a
// tool to bytes and back, and span comparisons.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/NcData.h"
#include "quadrel/Quadrel.h"
#include "tooling/DefinedTool.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

namespace tooltest {

inline void RegisterOnce() {
  static const bool done = [] {
    RegisterGeometryClasses();
    RegisterToolingClasses();
    return true;
  }();
  (void)done;
}

// A document of the given program-file version, as the archive sees it.
class VersionDocument : public CObject, public CNcDocument {
 public:
  explicit VersionDocument(int version) : m_version(version) {}
  bool IsInchUnits() const override { return false; }
  BOOL GetVariable(const char*, double&) override { return FALSE; }
  BOOL SetVariable(const char*, double) override { return FALSE; }
  void AddEstimateData(CNC_Data*) override {}
  void SetExpressionError(BOOL) override {}
  int GetFileVersion() const override { return m_version; }
  int GetWorkGroupCount() const override { return 0; }
  const CNcWorkGroup* FindWorkGroup(int) override { return nullptr; }
  void GetWorkOffset(C3dPoint& point, int& number) const override {
    point = C3dPoint();
    number = 0;
  }

 private:
  int m_version;
};

// Version 0: no document attached (the current form).
enum Form { kCurrent, kOlder };

inline std::vector<BYTE> Store(CTool& tool, int version = 0, Form form = kCurrent) {
  VersionDocument doc(version);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    if (version) ar.m_pDocument = &doc;
    if (form == kCurrent)
      tool.Serialize(ar);
    else
      tool.SerializeEx(ar);
    ar.Close();
  }
  return file.Detach();
}

// Loads the bytes into the tool; returns the bytes left unread.
inline ULONGLONG Load(CTool& tool, std::vector<BYTE> bytes, int version = 0) {
  VersionDocument doc(version);
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  if (version) ar.m_pDocument = &doc;
  tool.Serialize(ar);
  ar.Close();
  return file.GetLength() - file.GetPosition();
}

inline std::vector<BYTE> Bytes(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline constexpr double kTol = 1e-6;

inline void ExpectNear(const C3dPoint& actual, const C3dPoint& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// One expected span: a line (direction 0) or an arc (direction 1 or 2).
struct Seg {
  int dir;
  C3dPoint start;
  C3dPoint centre;
  C3dPoint end;
};

inline Seg L(C3dPoint s, C3dPoint e) { return {0, s, C3dPoint(), e}; }
inline Seg A(int dir, C3dPoint s, C3dPoint c, C3dPoint e) { return {dir, s, c, e}; }
// Lines through the points in turn.
inline std::vector<Seg> Chain(std::initializer_list<C3dPoint> points) {
  std::vector<Seg> segs;
  const C3dPoint* prev = nullptr;
  for (const C3dPoint& p : points) {
    if (prev) segs.push_back(L(*prev, p));
    prev = &p;
  }
  return segs;
}
inline std::vector<Seg> Join(std::initializer_list<std::vector<Seg>> parts) {
  std::vector<Seg> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline void ExpectSpans(const CGeometry& drawing, const std::vector<Seg>& expected, const char* what) {
  ASSERT_EQ(drawing.GetCount(), static_cast<int>(expected.size())) << what;
  size_t i = 0;
  for (const C3dBase* span : drawing.m_Spans) {
    const Seg& seg = expected[i];
    SCOPED_TRACE(testing::Message() << what << ", span " << i + 1);
    if (seg.dir == 0) {
      ASSERT_EQ(span->Identify(), quadrel::kSpanLine);
    } else {
      ASSERT_EQ(span->Identify(), quadrel::kSpanArc);
      const auto* arc = static_cast<const C3dArc*>(span);
      EXPECT_EQ(arc->dir, seg.dir);
      ExpectNear(arc->centre, seg.centre, "centre");
    }
    ExpectNear(span->GetStartPoint(), seg.start, "start");
    ExpectNear(span->GetEndPoint(), seg.end, "end");
    ++i;
  }
}

}  // namespace tooltest
