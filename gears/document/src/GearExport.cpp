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

// The values follow the current unit settings, since each goes through a formatter of GearFields.
// Radius mode changes just the four circle rows: their word becomes "rad" and their diameters are
// halved, so a tip diameter of 50 is listed as 25. The halving happens here because FormatLength,
// unlike FormatDiameter, applies no diameter factor.
std::vector<GearDataRow> GearDataRows(const CGearsDoc& doc, bool radiusMode) {
  const CGearDesigner& g = doc.m_Designer;
  const double circle = radiusMode ? 0.5 : 1.0;
  const char* circleWord = radiusMode ? "rad" : "dia";
  const bool gear = g.m_GearType == kGearWheel;
  const double pitchRadius = g.m_PitchDiameter / 2.0;
  // A wheel's tooth width at the pitch circle is an arc, radius times angle, so both angles must
  // be in radians. A rack has no such angle: its observed width is the stored pitch thickness, and
  // the nominal one is half the circular pitch, module * pi / 2, or about 3.1416 for module 2.
  const double observed = gear ? pitchRadius * g.m_ObservedPitchAngle : g.m_ArcThickness[0];
  const double nominal = gear ? pitchRadius * g.m_NominalPitchAngle : g.m_Module * kPi / 2.0;
  const auto length = [](double v) { return FormatLength(v); };
  const auto circleName = [&](const char* which) { return CString::Formatted("%s circle %s", which, circleWord); };
  // Rows with an empty name and value are the gaps between groups. In the chord and arc arrays
  // index 0 is the pitch circle, 1 the base, 2 the tip and 3 the root, so the rows read them in
  // the order 2, 0, 1, 3 to go from the outside inwards.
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
  // Without a design the names stay and the values are blanked, so the list keeps its length and
  // row order.
  if (!doc.m_HasDesign)
    for (GearDataRow& row : rows) row.value.Empty();
  return rows;
}

bool CGearsDoc::ExportFile(const char* path, const char* extension) {
  CString ext = extension ? extension : "";
  // The extension may come with or without its dot and in either case: ".dxf" and "DXF" both end
  // as "DXF". A null one becomes empty and matches no format.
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
    // Choice 1 asks for a script with one command per element; another choice gives the single
    // contour form.
    script.Write(*this, path, m_ExportChoice == 1 ? 1 : 0);
    return false;
  }
  if (ext == "TXT") {
    try {
      // Each row is a name, a tab and a value, so a gap row becomes a line with just the tab. The
      // radius setting is read from the shell, as the rows depend on it.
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
  if (ext == "EMF") {
    GearsShell().ExportMetafile(*this, path);
    return false;
  }
  return false;
}

namespace {

// The file kinds of the export dialog's filter.
constexpr const char* kDxfFilter = "Drawing eXchange Format files (*.DXF)|*.dxf|";
constexpr const char* kVbsFilter = "Tessaly CAD VBscript macro (*.vbs)|*.vbs|";
constexpr const char* kXmlFilter = "Extensible Markup Language (*.XML)|*.XML|";
// This part closes the filter, so it has no bar at its end, while the three above need theirs to
// join on to the next entry.
constexpr const char* kRestFilter = "Windows Enhanced Meta File (*.emf)|*.emf|Text Files (*.txt)|*.txt";

// 0 XML, 1-2 VBS, 3-4 DXF.
int KindOf(int choice) { return choice <= 0 ? 0 : choice <= 2 ? 1 : 2; }

}  // namespace

// The chosen kind comes first and the other two follow in the order DXF, VBS, XML. Choice 1
// therefore gives VBS, DXF, XML and then the metafile and text entries.
CString CGearsDoc::ExportFilter(int choice) {
  const char* kinds[3] = {kXmlFilter, kVbsFilter, kDxfFilter};
  const int first = KindOf(choice);
  CString filter = kinds[first];
  for (int k : {2, 1, 0})
    if (k != first) filter += kinds[k];
  return filter + kRestFilter;
}

// Builds the path the file dialog starts with: a folder that depends on the kind, then the
// document's title with the kind's extension.
CString CGearsDoc::ExportStartFile(int choice) const {
  static const char* const kExtensions[3] = {"XML", "VBS", "DXF"};
  const int kind = KindOf(choice);
  CString folder;
  if (kind == 1) {
    folder = GearsShell().ScriptsFolder();
  } else {
    folder = GetPathName();
    // A document that was saved offers its own folder, an unsaved one the shell's drawing folder.
    if (folder.IsEmpty()) {
      folder = GearsShell().DrawingFolder();
    } else {
      const int slash = folder.ReverseFind('/');
      // For a file directly under the root the slash is at 0 and Left(0) would give an empty
      // folder, so the root is written out.
      folder = slash > 0 ? folder.Left(slash) : CString("/");
    }
  }
  CString title = GetTitle();
  const int dot = title.ReverseFind('.');
  // A dot at position 0 is part of the name and stays. "wheel.gear" is cut to "wheel" and becomes
  // "wheel.DXF" for choice 3.
  if (dot > 0) title = title.Left(dot);
  CString file = title + "." + kExtensions[kind];
  // The separator is added just where the folder lacks one, so the root does not turn into "//".
  return folder.IsEmpty() ? file : folder + (folder.Right(1) == "/" ? "" : "/") + file;
}

void CGearsDoc::OnExport() {
  // The format dialog works on a copy, so cancelling it leaves the stored choice as it was.
  int choice = m_ExportChoice;
  if (!GearsShell().AskExportFormat(choice)) return;
  // Stored before the export because ExportFile reads m_ExportChoice for the DXF and VBS variants.
  // It also stays remembered when the file dialog is cancelled.
  m_ExportChoice = choice;
  GearFileRequest request;
  request.open = false;
  request.filter = ExportFilter(choice);
  request.file = ExportStartFile(choice);
  request.defaultExtension = request.file.Mid(request.file.ReverseFind('.') + 1);
  request.flags = 0x2 | 0x4 | 0x800 | 0x8;  // overwrite prompt, no read-only box, path must exist, folder kept
  if (!GearsShell().ShowFileDialog(request)) return;
  // An untitled document takes the exported file's name.
  CString defaultName;
  if (GetDocTemplate()) GetDocTemplate()->GetDocString(defaultName, CDocTemplate::docName);
  if (defaultName.IsEmpty()) defaultName = "Untitled";
  // The test is on the beginning of the title, so numbered names such as "Untitled1" count as
  // untitled too.
  if (GetTitle().Left(defaultName.GetLength()) == defaultName) {
    CString name = request.file.Mid(request.file.ReverseFind('/') + 1);
    SetTitle(name.GetString());
  }
  const int dot = request.file.ReverseFind('.');
  const int slash = request.file.ReverseFind('/');
  // The extension of the file the user picked decides the format, not the earlier choice. A dot
  // counts only behind the last slash: "/a.b/wheel" has no extension, and ExportFile then writes
  // nothing.
  const CString extension = dot > slash ? request.file.Mid(dot + 1) : CString();
  ExportFile(request.file.GetString(), extension.GetString());
}

}  // namespace zovor
