// Shared helpers of the gear engine tests: solved designs, archiving to
// bytes and back, and the outline of a whole gear from one tooth.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "gears/GearDesigner.h"
#include "gears/ProfileSpans.h"

namespace geartest {

// A design from the defaults with the changes made by `edit`, solved by
// the nominal change.
template <class EDIT>
zovor::CGearDesigner Solved(int units, EDIT edit) {
  zovor::CGearDesigner d;
  d.SetDefaults(units);
  edit(d);
  EXPECT_TRUE(d.Modify(zovor::kModifyNominal, 0, 0).Succeeded());
  return d;
}
inline zovor::CGearDesigner Solved(int units = 1) {
  return Solved(units, [](zovor::CGearDesigner&) {});
}

template <class T>
std::vector<BYTE> Store(T& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

template <class T>
void Load(T& object, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  ar.Close();
}

// Owns the spans of a list for the length of a test.
struct SpanList {
  CSpanObList list;
  SpanList() = default;
  SpanList(const SpanList&) = delete;
  SpanList& operator=(const SpanList&) = delete;
  ~SpanList() { zovor::DeleteSpans(list); }
};

// "L" for a line, "A" for an anticlockwise arc, "C" for a clockwise one.
inline std::string Kinds(const CSpanObList& list) {
  std::string kinds;
  for (const C3dBase* span : list) {
    if (span->Identify() == quadrel::kSpanLine) kinds += 'L';
    else if (span->Identify() == quadrel::kSpanArc)
      kinds += static_cast<const C3dArc*>(span)->dir == quadrel::kArcCCW ? 'A' : 'C';
    else kinds += '?';
  }
  return kinds;
}

// True when the spans, every end matched to one start within tol, form
// closed chains only (and so no gap or overlap).
inline bool FormsClosedChains(const CSpanObList& list, double tol, std::string* why = nullptr) {
  std::vector<C3dPoint> starts, ends;
  for (const C3dBase* span : list) {
    starts.push_back(span->GetStartPoint());
    ends.push_back(span->GetEndPoint());
  }
  std::vector<bool> used(starts.size(), false);
  for (size_t i = 0; i < ends.size(); ++i) {
    size_t match = starts.size();
    for (size_t j = 0; j < starts.size(); ++j)
      if (!used[j] && ends[i].Distance(starts[j]) <= tol) {
        match = j;
        break;
      }
    if (match == starts.size()) {
      if (why) *why = "span " + std::to_string(i) + " ends where nothing starts";
      return false;
    }
    used[match] = true;
  }
  return true;
}

// The tooth copied round the gear: z copies, each turned by 2π/z.
inline void WholeGear(const CSpanObList& tooth, int z, CSpanObList& gear) {
  for (int i = 0; i < z; ++i) {
    CSpanObList copy;
    zovor::AppendSpanCopies(copy, tooth);
    zovor::RotateSpans(copy, 2.0 * std::acos(-1.0) * i / z);
    while (!copy.IsEmpty()) gear.AddTail(copy.RemoveHead());
  }
}

}  // namespace geartest
