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

// Dimension over pins (or over balls between teeth, internal) of the
// design's tooth for a pin of diameter d, found from the contact geometry
// by bisection on the pin-centre pressure angle.
inline double OverPins(const zovor::CGearDesigner& g, double d) {
  const double z = g.m_Teeth, rb = g.m_BaseDiameter / 2.0, phiB = g.m_AngularThickness[1];
  const double s = g.m_External ? 1.0 : -1.0;
  // Angle of the gap centre line from the flank's start, as a function of
  // the pin-centre pressure angle: it must be φb/2 − π/z.
  auto gapCentre = [&](double alphaC) {
    const double t = std::tan(alphaC) - s * d / (2.0 * rb);  // roll of the contact point
    return s * (t - alphaC);
  };
  const double target = phiB / 2.0 - zovor::kPi / z;
  double lo = 1e-9, hi = 1.5;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    ((gapCentre(mid) > target) == (s > 0) ? hi : lo) = mid;
  }
  const double dc = g.m_BaseDiameter / std::cos((lo + hi) / 2.0);
  const double m = g.m_Teeth % 2 ? dc * std::cos(zovor::kPi / (2.0 * z)) : dc;
  return m + s * d;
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
