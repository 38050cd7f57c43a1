// The DXF import options in the settings store, the import's texts and the
// headless read of a file into a new drawing.
#include "cadexchange/DxfImport.h"

#include <memory>
#include <mutex>

#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/Exceptions.h"
#include "core/Settings.h"

namespace {

constexpr const char* kSection = "Settings";

constexpr const char* kStrings = R"texts(; DXF import
34268 "Określony plik \n%1\nnie istnieje lub nie można otworzyć do odczytu."
34353 "%1\nSEKCJA nie zawiera danych"
34354 "%1\nTABELA nie zawiera żadnych danych"
34749 "\r\nPodsumowanie pliku DXF\r\n%d elementy rysunku zostały zignorowane\r\n(w tym krzywe %d NURBS)\r\n%d elementy rysunku zostały pomyślnie zaimportowane\r\n%d jednostki zostały odczytane i nieużywane"
34751 "Trwa ładowanie pliku DXF %1 . Proszę czekać ..."
34753 "Binary R%1"
34754 "Ascii"
34786 "======================================\r\nZapraszamy do odwiedzenia Velder | Pomoc |  \"pliki DXF ze splajnami\", aby uzyskać więcej informacji\r\n======================================\r\n"
35639 "Plik DXF zawiera błędy. Najprawdopodobniej w pliku brakuje kodów grup. \nVelder wykrył %1 takich błędów. Rysunek może być niekompletny."
)texts";

}  // namespace

void CDxfImportOptions::Load(const CAppProfile& profile) {
  auto flag = [&](const char* entry, int fallback) {
    return static_cast<int>(profile.GetProfileInt(kSection, entry, fallback)) != 0 ? 1 : 0;
  };
  useExtents = flag("DXF UseExtent", 0);
  expandPolylines = profile.GetProfileString(kSection, "DXF Polyline Format", "Expand").CompareNoCase("Expand") == 0;
  fittedCurves = profile.GetProfileString(kSection, "DXF Polyline Curve", "Fitted").CompareNoCase("Fitted") == 0;
  expandBlocks = flag("DXF Expand Blocks", 1);
  applyTemplate = flag("DXF Apply Template", 0);
  centreDrawing = flag("DXF Center Drawing", 0);
  templatePath = profile.GetProfileString(kSection, "DXF Template Path", "");
  layersPrintable = flag("DXF Layers printable", 1);
  singleLayer = flag("DXF Single Layer", 0);
  retainColour = flag("DXF Retain Color", 1);
  arcToCircle = flag("DXF Convert 360Arc to circle", 1);
  const int stored = static_cast<int>(
      profile.GetProfileInt(kSection, "DXF InputFile Units", CVelderSettings::LocaleIsMetric() ? 0 : 1));
  units = stored == -1 ? -1 : stored == 1 ? 1 : 0;
  strokeFontsOnly = flag("DXF Use only Stroke Fonts", 1);
}

void CDxfImportOptions::Save(CAppProfile& profile) const {
  profile.WriteProfileInt(kSection, "DXF UseExtent", useExtents);
  profile.WriteProfileString(kSection, "DXF Polyline Format", expandPolylines ? "Expand" : "Preserve");
  profile.WriteProfileString(kSection, "DXF Polyline Curve", fittedCurves ? "Fitted" : "Spline");
  profile.WriteProfileInt(kSection, "DXF Expand Blocks", expandBlocks);
  profile.WriteProfileInt(kSection, "DXF Apply Template", applyTemplate);
  profile.WriteProfileInt(kSection, "DXF Center Drawing", centreDrawing);
  profile.WriteProfileString(kSection, "DXF Template Path", templatePath);
  profile.WriteProfileInt(kSection, "DXF Layers printable", layersPrintable);
  profile.WriteProfileInt(kSection, "DXF Single Layer", singleLayer);
  profile.WriteProfileInt(kSection, "DXF Retain Color", retainColour);
  profile.WriteProfileInt(kSection, "DXF Convert 360Arc to circle", arcToCircle);
  profile.WriteProfileInt(kSection, "DXF InputFile Units", units);
}

CDXFio::ReadOptions CDxfImportOptions::ToReadOptions() const {
  CDXFio::ReadOptions o;
  o.units = units;
  o.expandPolylines = expandPolylines;
  o.fittedCurves = fittedCurves;
  o.arcToCircle = arcToCircle;
  o.layersPrintable = layersPrintable;
  o.strokeFontsOnly = strokeFontsOnly;
  return o;
}

namespace velder {

void RegisterDxfImportStrings() {
  static std::once_flag once;
  std::call_once(once, [] { (void)VelderStrings().AddResource(kStrings); });
}

std::unique_ptr<CVelderDoc> ReadDxfDrawing(const char* path, const CDxfImportOptions& options,
                                           CDxfReadResult& result) {
  result = CDxfReadResult();
  std::unique_ptr<CVelderDoc> document;
  try {
    document = std::make_unique<CVelderDoc>();
    document->OnNewDocument();
    document->ClearPendingMessage();
    CDXFio dxf;
    dxf.SetTarget(CDXFio::modeImport, document.get(), path);
    dxf.SetReadOptions(options.ToReadOptions());
    result.result = dxf.ReadDxf(nullptr, 0, 1);
    result.summary = dxf.GetSummary();
    result.damagedLines = dxf.GetSkippedLines();
    result.splineCount = dxf.GetSplineCount();
  } catch (const CMemoryException&) {
    MemoryExceptionMessage(path, FALSE);
    return nullptr;
  }
  result.messageId = static_cast<UINT>(document->m_nPendingMessage);
  result.message = document->m_strPendingMessage;
  return document;
}

}  // namespace velder
