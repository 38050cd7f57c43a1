// A drawing for the dimension tests: values and settings by id, the units,
// the two dimension texts, a visible current layer, the user origin and
// user co-ordinate names.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EntityTestSupport.h"
#include "StubDocument.h"
#include "cadmodel/VelderDimension.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace dimtest {

// A drawing with values, the two dimension texts and a visible layer.
struct DimDoc : cadtest::CStubDocument {
  std::map<int, double> values;
  std::map<int, unsigned> settings;
  int units = 0;
  CString texts[2];
  int version = 12;
  CVelderLayer drawingLayer = enttest::MakeLayer();
  double GetValue(int id) const override {
    const auto it = values.find(id);
    return it == values.end() ? 0.0 : it->second;
  }
  unsigned int GetSetting(int id) const override {
    const auto it = settings.find(id);
    return it == settings.end() ? 0u : it->second;
  }
  int GetUnits() const override { return units; }
  CString GetDimensionText(int which) const override { return texts[which == 2 ? 1 : 0]; }
  void SetDimensionText(int which, const char* text) override { texts[which == 2 ? 1 : 0] = text; }
  void ClearDimensionTexts() override { texts[0].Empty(), texts[1].Empty(); }
  CVelderLayer* GetCurrentLayer() const override { return const_cast<CVelderLayer*>(&drawingLayer); }
  int GetFileVersion() const override { return version; }
  C3dPoint origin;
  std::map<std::pair<int, double>, std::string> coordinateNames;
  C3dPoint GetUserOrigin() const override { return origin; }
  BOOL GetUserCoordinateName(int axis, double value, CString& name) const override {
    const auto it = coordinateNames.find({axis, value});
    if (it == coordinateNames.end()) return FALSE;
    name = it->second.c_str();
    return TRUE;
  }
};

// The generated lines and arcs in order.
inline std::vector<C3dLine> Lines(const CVelderDimension& dim) {
  std::vector<C3dLine> out;
  for (const C3dBase* piece : dim.Geometry())
    if (const auto* line = dynamic_cast<const C3dLine*>(piece)) out.push_back(*line);
  return out;
}
inline std::vector<C3dArc> Arcs(const CVelderDimension& dim) {
  std::vector<C3dArc> out;
  for (const C3dBase* piece : dim.Geometry())
    if (const auto* arc = dynamic_cast<const C3dArc*>(piece)) out.push_back(*arc);
  return out;
}

inline void ExpectPoint(const C3dPoint& p, double x, double y, const char* what = "") {
  EXPECT_NEAR(p.x, x, 1e-4) << what;
  EXPECT_NEAR(p.y, y, 1e-4) << what;
}

}  // namespace dimtest
