// The DXF import options in the settings store, the import's texts and the
// headless read of a file into a new drawing.
#include "cadexchange/DxfImport.h"

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/VelderText.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"

namespace {

// Carries the DXF import options between the settings store and the reader, and reads a file in
// two ways. ImportDxf adds to a drawing that may already hold entities: it notes the inserts
// present, lets CDXFio read, explodes the added inserts, then settles limits, centring, template,
// layers and the undo step. That order matters, as later steps use the extent and limits left by
// earlier ones. ReadDxfDrawing stops after the read and hands back a new document. Both empty the
// caller's result first and turn a memory exception into a message.
constexpr const char* kSection = "Settings";

// A line is an id and its text. The %1 places take formatted inserts, but 34749 is a printf
// format: ReadDxf passes four ints to it, so its four %d must keep their number and order.
constexpr const char* kStrings = R"texts(; DXF import
34268 "Określony plik \n%1\nnie istnieje lub nie można otworzyć do odczytu."
34353 "%1\nSEKCJA nie zawiera danych"
34615 "Importowane z pliku DXF."
34354 "%1\nTABELA nie zawiera żadnych danych"
34749 "\r\nPodsumowanie pliku DXF\r\n%d elementy rysunku zostały zignorowane\r\n(w tym krzywe %d NURBS)\r\n%d elementy rysunku zostały pomyślnie zaimportowane\r\n%d jednostki zostały odczytane i nieużywane"
34751 "Trwa ładowanie pliku DXF %1 . Proszę czekać ..."
34753 "Binary R%1"
34754 "Ascii"
34786 "======================================\r\nZapraszamy do odwiedzenia Velder | Pomoc |  \"pliki DXF ze splajnami\", aby uzyskać więcej informacji\r\n======================================\r\n"
35640 "Zakresy rysunku DXF przekraczają rozmiar szablonu papieru."
35639 "Plik DXF zawiera błędy. Najprawdopodobniej w pliku brakuje kodów grup. \nVelder wykrył %1 takich błędów. Rysunek może być niekompletny."
)texts";

constexpr int kImportStepCode = 56;
// How far the entity extent is shrunk before a rectangle must hold it.
constexpr double kHoldTolerance = 0.00002;

velder::DrawingArchiveLoader g_loadDrawingArchive = nullptr;

// The entity extent shrunk on every side.
C3dRect Shrunk(C3dRect extent) {
  // A negative inflation. An extent of 0 to 100 is tested as 0.00002 to 99.99998, so a rectangle
  // that equals it but for rounding still holds it.
  extent.InflateRect(-kHoldTolerance);
  return extent;
}

// A rectangle of no width or height becomes the default paper's.
void MendDegenerateLimits(C3dRect& limits) {
  // The axes are mended separately, which gives 295 by 210 when both fail. A vertical line has
  // width 0 and so a margin of 0 in ImportDxf: its x range becomes -147.5 to 147.5 while y stays
  // as it was.
  if (limits.IsInvalid() || limits.Width() <= 0) {
    limits.low.x = -147.5;
    limits.high.x = 147.5;
  }
  if (limits.IsInvalid() || limits.Height() <= 0) {
    limits.low.y = -105;
    limits.high.y = 105;
  }
}

// The insert's definition (its attributes left out) and the insert's own
// attribute values, placed, join the drawing on the drawing's layers, line
// types and text styles of the same names; the insert is hidden. False
// when there was nothing to place.
bool ExplodeInsert(CVelderDoc& doc, CVelderSymCall* insert) {
  CAffine placement;
  // Nothing is changed before this test and the one for empty pieces, so an insert that cannot be
  // placed stays visible as it was.
  if (!insert->GetSymbol() || !insert->GetPlacement(placement)) return false;
  // The copies are gathered and owned here before the drawing is touched; the definition keeps its
  // own entities, which other inserts of the same symbol still need.
  std::vector<std::unique_ptr<CVelderData>> pieces;
  for (CVelderData* e : insert->GetSymbol()->GetEntities())
    if (e->IsLive() && e->Identify() != velder::kTypeAttribute) pieces.emplace_back(e->CreateCopy());
  if (auto* extended = dynamic_cast<CVelderSymCallEx*>(insert))
    for (CVelderAttribute* a : extended->GetAttributeList()) pieces.emplace_back(a->CreateCopy());
  if (pieces.empty()) return false;
  for (std::unique_ptr<CVelderData>& piece : pieces) {
    if (!piece) continue;
    piece->Transform(&placement);
    double width = 0.0;
    CLineType* lineType = nullptr;
    CVelderLayer* layer = nullptr;
    int colour = -1;
    // The line type and layer read here came with the definition. They are exchanged for the
    // drawing's merged ones, a piece without a layer takes the insert's, and width and colour go
    // back unchanged.
    piece->GetAttributes(width, lineType, layer, colour);
    piece->SetAttributes(width, lineType ? doc.MergeLineType(lineType) : nullptr,
                         layer ? doc.MergeLayer(layer) : insert->GetLayer(), colour);
    if (auto* text = dynamic_cast<CVelderText*>(piece.get()))
      if (text->GetStyle()) text->SetStyleEx(doc.MergeTextStyle(text->GetStyle()), 0);
    // Ownership passes only when the drawing accepts the piece; a refused one is deleted with the
    // vector.
    if (doc.AddEntity(piece.get())) piece.release();
  }
  insert->SetLive(0);
  return true;
}

// The live inserts of the drawing.
std::unordered_set<const CVelderData*> LiveInserts(const CVelderDoc& doc) {
  std::unordered_set<const CVelderData*> inserts;
  for (const CVelderData* e : doc.m_Entities)
    if (e->IsLive() && e->Identify() == velder::kTypeSymbolInsert) inserts.insert(e);
  return inserts;
}

// Explodes the live inserts but the earlier ones, the inserts that
// explosion adds included.
void ExplodeInsertsBut(CVelderDoc& doc, const std::unordered_set<const CVelderData*>& earlier) {
  bool exploded = false;
  for (POSITION pos = doc.m_Entities.GetHeadPosition(); pos;) {
    CVelderData* e = doc.m_Entities.GetNext(pos);
    if (e->IsLive() && e->Identify() == velder::kTypeSymbolInsert && !earlier.count(e))
      exploded |= ExplodeInsert(doc, static_cast<CVelderSymCall*>(e));
  }
  if (exploded) doc.Compress(0);
}

}  // namespace

void CDxfImportOptions::Load(const CAppProfile& profile) {
  auto flag = [&](const char* entry, int fallback) {
    return static_cast<int>(profile.GetProfileInt(kSection, entry, fallback)) != 0 ? 1 : 0;
  };
  useExtents = flag("DXF UseExtent", 0);
  // Only this one word, in upper or lower case, switches the option on; a missing entry falls back
  // to it, and other text, "Preserve" for instance, gives 0.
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
  // -1 is kept, as it tells ReadDxf to use the drawing's own units; 1 stays 1, and whatever else
  // is stored, such as 7, becomes 0.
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

DrawingArchiveLoader SetDrawingArchiveLoader(DrawingArchiveLoader loader) {
  DrawingArchiveLoader previous = g_loadDrawingArchive;
  g_loadDrawingArchive = loader;
  return previous;
}

int ImportDxf(CVelderDoc& doc, const char* path, const CDxfImportOptions& options, int automation,
              const char* layerName, int layerOption, CDxfReadResult& result) {
  RegisterDxfImportStrings();
  result = CDxfReadResult();
  // Compared after the read: only a changed number puts a message into the result, so one already
  // pending is not reported as the import's.
  const UINT pendingBefore = static_cast<UINT>(doc.m_nPendingMessage);
  // The reader drops hidden entities: the inserts that were there are
  // known by themselves, not by their place.
  const std::unordered_set<const CVelderData*> earlier = LiveInserts(doc);
  CDXFio dxf;
  dxf.SetTarget(CDXFio::modeImport, &doc, path);
  dxf.SetReadOptions(options.ToReadOptions());
  try {
    // The arguments change their names here: layerName becomes the reader's prefix, a non-zero
    // layerOption forces polylines to be expanded, and automation silences the damaged-lines
    // warning.
    result.result = dxf.ReadDxf(layerName, layerOption, automation);
    // 1: every insert the file added becomes the entities it shows.
    if (!automation && options.expandBlocks) ExplodeInsertsBut(doc, earlier);
  } catch (const CMemoryException&) {
    MemoryExceptionMessage(path, TRUE);
  }
  result.summary = dxf.GetSummary();
  result.damagedLines = dxf.GetSkippedLines();
  result.splineCount = dxf.GetSplineCount();
  result.title = dxf.GetFileTitle();
  if (static_cast<UINT>(doc.m_nPendingMessage) != pendingBefore) {
    result.messageId = static_cast<UINT>(doc.m_nPendingMessage);
    result.message = doc.m_strPendingMessage;
  }

  // 2: the remarks.
  doc.m_strNotes = CString::Formatted("%s\r\n%s\r\n%s\r\n%s", CVelderDoc::GetVersionText(),
                                      LoadVelderString(34615).GetString(), dxf.GetFileName().GetString(),
                                      dxf.GetSummary().GetString());

  // 3: the limits: the entities with a margin, or a header rectangle that
  // holds them (the limits, read second, win).
  const C3dRect extent = doc.GetEntitiesExtent();
  C3dRect limits = extent;
  // The margin is a twentieth of the width on every side: 200 by 100 becomes 220 by 120.
  if (!extent.IsInvalid()) limits.InflateRect(extent.Width() / 20.0);
  if (options.useExtents && !extent.IsInvalid()) {
    C3dRect header;
    if (dxf.GetHeaderExtents(header) && header.Contains(Shrunk(extent))) limits = header;
    if (dxf.GetHeaderLimits(header) && header.Contains(Shrunk(extent))) limits = header;
  }
  MendDegenerateLimits(limits);

  // 4: centring: the entities about the origin, the limits with them.
  C3dRect placed = extent;
  // Entities and limits are moved by their own centres. With an extent of 100 to 300 in x and
  // header limits of 0 to 420, the entities shift by -200 to lie at -100 to 100, the limits by
  // -210 to lie at -210 to 210. Every live entity moves, including those the drawing held before.
  if (options.centreDrawing && !extent.IsInvalid()) {
    const C3dPoint centre = extent.Centroid();
    CAffine shift;
    shift.Translate(-centre.x, -centre.y);
    for (CVelderData* e : doc.m_Entities)
      if (e->IsLive()) e->Transform(&shift);
    placed.Translate(-centre.x, -centre.y);
    const C3dPoint middle = limits.Centroid();
    limits.Translate(-middle.x, -middle.y);
  }
  // Stored before the template is loaded, because the loader receives the document and the check
  // after it reads m_rcLimits back.
  doc.m_rcLimits = limits;

  // 5: the template's paper, then the layer options.
  if (!automation) {
    if (options.applyTemplate) {
      const int loaded = g_loadDrawingArchive ? g_loadDrawingArchive(doc, options.templatePath) : 0;
      if (!g_loadDrawingArchive) ErrorMessage(34268, options.templatePath);
      if (loaded && !placed.IsInvalid() && !doc.m_rcLimits.Contains(Shrunk(placed))) WarningMessage(35640);
    }
    doc.MergeLayersIntoFirst(options.singleLayer, options.retainColour);
  }

  // 6: units, paper, current point and the undo step.
  doc.m_nUnits = dxf.GetImportUnits() == 1 ? 1 : 0;
  doc.m_dBorderX = doc.m_dBorderY = 0.0;
  doc.m_strPaperName = "Custom";
  doc.m_ptCurrent = doc.GetLastPoint();
  doc.EndStep(kImportStepCode, doc.CountVisibleEntities());
  doc.SetModifiedFlag();
  return result.result;
}

// Null comes back only after a memory exception. A file that could not be opened or ended early
// still yields a document, so callers must look at result.result.
std::unique_ptr<CVelderDoc> ReadDxfDrawing(const char* path, const CDxfImportOptions& options,
                                           CDxfReadResult& result) {
  result = CDxfReadResult();
  std::unique_ptr<CVelderDoc> document;
  try {
    document = std::make_unique<CVelderDoc>();
    document->OnNewDocument();
    // Drops whatever OnNewDocument left pending, so the message copied below comes from the read.
    document->ClearPendingMessage();
    CDXFio dxf;
    dxf.SetTarget(CDXFio::modeImport, document.get(), path);
    dxf.SetReadOptions(options.ToReadOptions());
    // No prefix, polylines as the options say, and quiet. Inserts stay inserts here, and the
    // result's title is not filled in.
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
