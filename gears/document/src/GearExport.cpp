// The data list's rows and the export of the document by file extension.
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "gearsdoc/GearDataRows.h"
#include "gearsdoc/GearDxf.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearScript.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/GeomConst.h"

namespace zovor {

std::vector<GearDataRow> GearDataRows(const CGearsDoc& doc, bool radiusMode) {
  const CGearDesigner& g = doc.m_Designer;
  const double circle = radiusMode ? 0.5 : 1.0;
  const char* circleWord = radiusMode ? "rad" : "dia";
  const bool gear = g.m_GearType == kGearWheel;
  const double pitchRadius = g.m_PitchDiameter / 2.0;
  const double observed = gear ? pitchRadius * g.m_ObservedPitchAngle : g.m_ArcThickness[0];
  const double nominal = gear ? pitchRadius * g.m_NominalPitchAngle : g.m_Module * kPi / 2.0;
  const auto length = [](double v) { return FormatLength(v); };
  const auto circleName = [&](const char* which) { return CString::Formatted("%s circle %s", which, circleWord); };
  std::vector<GearDataRow> rows = {
      {"Module", FormatModule(g.m_Module)},
      {"No. of teeth", CString::Formatted("%d", g.m_Teeth)},
      {"Pressure Angle", FormatAngle(g.m_PressureAngle)},
      {"Diametral Pitch", FormatPitch(g.m_DiametralPitch)},
      {"Circular Pitch", length(g.m_CircularPitch)},
      {"", ""},
      {"Addendum", length(g.m_Addendum)},
      {"Dedendum", length(g.m_Dedendum)},
      {"Root fillet rad", length(g.m_RootFillet)},
      {"Tip fillet rad", length(g.m_TipFillet)},
      {"Tip Relief rad", length(g.m_TipRelief)},
      {"Tip Relief Distance", length(g.m_ReliefDistance)},
      {"", ""},
      {"Max +ve error", FormatFitError(g.m_FitError[0])},
      {"Max -ve error", FormatFitError(g.m_FitError[1])},
      {"", ""},
      {circleName("Tip"), length(g.m_TipDiameter * circle)},
      {circleName("Pitch"), length(g.m_PitchDiameter * circle)},
      {circleName("Base"), length(g.m_BaseDiameter * circle)},
      {circleName("Root"), length(g.m_RootDiameter * circle)},
      {"", ""},
      {"Tip circle chord", length(g.m_ChordThickness[2])},
      {"Pitch circle chord", length(g.m_ChordThickness[0])},
      {"Base circle chord", length(g.m_ChordThickness[1])},
      {"Root circle chord", length(g.m_ChordThickness[3])},
      {"", ""},
      {"Tip circle arc length", length(g.m_ArcThickness[2])},
      {"Pitch circle arc length", length(g.m_ArcThickness[0])},
      {"Base circle arc length", length(g.m_ArcThickness[1])},
      {"Root circle arc length", length(g.m_ArcThickness[3])},
      {"", ""},
      {"Observed width (at PCD)", length(observed)},
      {"Theoretical width (at PCD)", length(nominal)},
  };
  if (!doc.m_HasDesign)
    for (GearDataRow& row : rows) row.value.Empty();
  return rows;
}

bool CGearsDoc::ExportFile(const char* path, const char* extension) {
  CString ext = extension ? extension : "";
  if (ext.Left(1) == ".") ext = ext.Mid(1);
  ext.MakeUpper();
  if (ext == "DXF") {
    CDXFio dxf;
    dxf.Open(this, path);
    return dxf.WriteFile(m_ExportChoice == 3);
  }
  if (ext == "XML") {
    WriteXML(path);
    return false;
  }
  if (ext == "VBS") {
    CScriptio script;
    script.Write(*this, path, m_ExportChoice == 1 ? 1 : 0);
    return false;
  }
  if (ext == "TXT") {
    try {
      SafeSaveText(path, [&](CStdioFile& file) {
        for (const GearDataRow& row : GearDataRows(*this, GearsShell().UseRadius()))
          file.WriteString(CString::Formatted("%s\t%s\n", row.name.GetString(), row.value.GetString()));
      });
    } catch (const CFileException& e) {
      GearsShell().ShowError(FileExceptionMessageId(e.m_cause), path);
      return false;
    }
    return true;
  }
  return false;  // EMF needs the window; anything else is not a format
}

}  // namespace zovor
