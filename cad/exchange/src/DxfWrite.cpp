// Writing the drawing as a DXF file, ASCII or binary: HEADER, the tables
// VPORT, LTYPE, LAYER, STYLE and VIEW, BLOCKS and ENTITIES. The records are
// those of release 12, which every reader accepts. Every name an entity
// writes has its table record, the default ones included, so that a reader
// finds each reference resolved.
#include <cmath>
#include <memory>
#include <new>
#include <mutex>
#include <vector>

#include "cadentities/VelderSymbol.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/ConvertName.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"

using velder::LoadVelderString;

namespace {

constexpr const char* kSection = "Settings";
constexpr int kNameWidth = 32;

// The names entities write for a line type, layer or style the tables do
// not map.
constexpr const char* kDefaultLineType = "SOLID";
constexpr const char* kDefaultLayer = "DEFAULT";
constexpr const char* kDefaultStyle = "STANDARD";

constexpr const char* kStrings = R"texts(; DXF export
34153 "Firma\t\t: %1"
34157 "Opis\t: %1"
34158 "Rysował\t: %1"
34160 "Numer części\t: %1"
34484 "Oryginalna nazwa rysunku: "
34486 "Eksportowany z CAD Tessaly: %1\n"
34488 "JEDNOSTKI::%1"
)texts";

// The texts enter the program's string table once per process, however many exports run. WriteDxf
// calls this first, because the header comments load them by number.
void RegisterDxfExportStrings() {
  static std::once_flag once;
  std::call_once(once, [] { (void)velder::VelderStrings().AddResource(kStrings); });
}

// Loads a text by number and puts the value in place of %1; a null value counts as an empty
// string. For example, 34488 with "INCH" gives "JEDNOSTKI::INCH".
CString Insert(UINT id, const char* value) {
  const char* const inserts[] = {value ? value : ""};
  return FormatInserts(LoadVelderString(id).str(), inserts, 1);
}

// The table name of a drawing name: not upper-cased, unique among the names
// issued during this write.
CString TableName(const CString& name) { return velder::ConvertName(name.GetString(), false, true, false); }

// True when an entity of the list has no layer or one the drawing does not
// list by that name: it is written on the default layer.
bool UsesUnlistedLayer(const CVelderDoc& doc, const CTypedPtrList<CObList, CVelderData*>& entities) {
  for (const CVelderData* e : entities) {
    // Entities that are not live are left out of ENTITIES too, so they must not call for a default
    // layer.
    if (!e->IsLive()) continue;
    const CVelderLayer* layer = e->GetLayer();
    if (!layer) return true;
    bool listed = false;
    // Layers are matched by exact name, not by pointer: a layer object outside the drawing's list
    // still counts as listed when a layer of the same name is in it.
    for (const CVelderLayer* l : doc.m_Layers) listed |= l->GetName() == layer->GetName();
    if (!listed) return true;
  }
  return false;
}

// Symbols are searched as well as the drawing's own entities, because their contents go into
// BLOCKS and can name a layer there.
bool NeedsDefaultLayer(const CVelderDoc& doc) {
  if (UsesUnlistedLayer(doc, doc.m_Entities)) return true;
  for (const CVelderSymbol* symbol : doc.m_Symbols)
    if (UsesUnlistedLayer(doc, symbol->GetEntities())) return true;
  return false;
}

}  // namespace

// ---- The file -------------------------------------------------------------------------

int CDXFio::WriteDxf() {
  RegisterDxfExportStrings();
  // Any other kind of document, or none, ends the write with 0 before a setting or the file is
  // touched.
  m_pDoc = dynamic_cast<CVelderDoc*>(m_pDocument);
  if (!m_pDoc) return 0;
  CAppProfile& profile = VelderSettings().Profile();
  // Only the exact setting "Binary" selects the binary form; a missing entry or any other value
  // gives ASCII.
  const int binary = profile.GetProfileString(kSection, "DXF Format", "Asciiz") == "Binary" ? 1 : 0;
  const int places = static_cast<int>(profile.GetProfileInt(kSection, "DXF Output places", 4));
  const int units = m_pDoc->GetUnits() == 1 ? 1 : 0;
  // Stored before the header is written, because WriteDxfHeader takes the unit name from this
  // entry and not from the drawing.
  profile.WriteProfileInt(kSection, "DXF OutputFile Units", units);
  // The header and table writers multiply the drawing's lengths by this factor. With units 1,
  // millimetres become inches: 254 at drawing scale 1 is written as 254 / 25.4 = 10, at drawing
  // scale 2 as 20. With units 0 only the drawing scale applies.
  m_dScale = (units == 1 ? 1.0 / 25.4 : 1.0) * m_pDoc->GetScale();

  CConvertName names(kNameWidth);
  // What is left unwritten after a failure goes nowhere.
  auto Detach = [this] {
    m_out.clear();
    AttachFile(nullptr, FALSE);
  };
  try {
    // The old file stays until the new one is complete.
    SafeSave(m_strFileName.GetString(), [&](CFile& file) {
      AttachFile(&file, FALSE);
      SetBinary(binary, 0);
      SetOutputPlaces(places);
      m_out.clear();
      // Readers recognise a binary DXF by these first 22 bytes, so they go out raw, ahead of the
      // first group and without a group code.
      if (binary) Put(BinarySentinel(), 22);

      WriteGroupString(0, "SECTION");
      WriteGroupString(2, "HEADER");
      m_pDoc->WriteDxfHeader(this);
      WriteGroupString(0, "ENDSEC");

      WriteGroupString(0, "SECTION");
      WriteGroupString(2, "TABLES");
      WriteGroupString(0, "TABLE");
      WriteGroupString(2, "VPORT");
      m_pDoc->WriteDxfViewport(this);
      WriteGroupString(0, "ENDTAB");
      WriteGroupString(0, "TABLE");
      WriteGroupString(2, "LTYPE");
      // Line types must come before layers: WriteLineType records the name written for each one,
      // and WriteLayer asks for that name when it fills group 6.
      m_pDoc->WriteDxfLineTypes(this);
      WriteGroupString(0, "ENDTAB");
      WriteGroupString(0, "TABLE");
      WriteGroupString(2, "LAYER");
      m_pDoc->WriteDxfLayers(this);
      WriteGroupString(0, "ENDTAB");
      WriteGroupString(0, "TABLE");
      WriteGroupString(2, "STYLE");
      m_pDoc->WriteDxfStyles(this);
      WriteGroupString(0, "ENDTAB");
      WriteGroupString(0, "TABLE");
      WriteGroupString(2, "VIEW");
      WriteGroupInt(70, 0);
      WriteGroupString(0, "ENDTAB");
      WriteGroupString(0, "ENDSEC");

      WriteGroupString(0, "SECTION");
      WriteGroupString(2, "BLOCKS");
      // The counters start afresh here and again for ENTITIES, so neither section carries on the
      // other's counts.
      ResetCounters();
      m_pDoc->WriteDxfNestedBlocks(this);
      m_pDoc->WriteDxfBlocks(this);
      WriteGroupString(0, "ENDSEC");

      WriteGroupString(0, "SECTION");
      WriteGroupString(2, "ENTITIES");
      ResetCounters();
      m_pDoc->WriteDxfEntities(this);
      WriteGroupString(0, "ENDSEC");
      // The string's own terminator ends a binary file.
      WriteGroupString(0, "EOF");
      // Pushes out what is still buffered while the file is attached. It has to happen inside the
      // callback, since SafeSave completes the file after it.
      Flush();
    });
  } catch (const CFileException& e) {
    // Detached before the report, because the file object belongs to SafeSave and is gone by now.
    // Only a file error is reported here; running out of memory shows in the returned 0 alone.
    Detach();
    ReportError(velder::FileExceptionMessage(e.m_cause, m_strFileName, FALSE), m_strFileName, 0, binary);
    return 0;
  } catch (const CMemoryException&) {
    Detach();
    return 0;
  } catch (const std::bad_alloc&) {
    Detach();
    return 0;
  }
  Detach();
  return 1;
}

// ---- Table records ----------------------------------------------------------------------

void CDXFio::WriteLineType(CLineType* lineType) {
  // The name is issued once and recorded at once. Later references must use the recorded name:
  // asking TableName again could give a different one, since issued names are kept unique.
  const CString name = TableName(lineType->GetName());
  AddLineTypeMap(lineType, name);
  // The first call only asks for the number of dashes, the second fills a buffer of that size. A
  // count of 0 or less leaves the vector empty, which writes a pattern without dashes and of
  // length 0.
  const int count = lineType->GetPattern(FALSE, nullptr);
  std::vector<double> dashes(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0) lineType->GetPattern(TRUE, dashes.data());
  double length = 0.0;
  // Gaps are negative, so the pattern length is the sum of absolute values: 5, -2, 1, -2 give 10,
  // not 2. The signs are kept in the groups 49, where they tell dash from gap.
  for (double d : dashes) length += std::fabs(d);
  WriteGroupString(0, "LTYPE");
  WriteGroupString(2, name);
  WriteGroupInt(70, 64);
  WriteGroupString(3, lineType->GetPatternName());
  WriteGroupInt(72, 65);
  WriteGroupInt(73, static_cast<int>(dashes.size()));
  WriteGroupDouble(40, length * m_dScale);
  for (double d : dashes) WriteGroupDouble(49, d * m_dScale);
}

void CDXFio::WriteLayer(CVelderLayer* layer) {
  const CString name = TableName(layer->GetName());
  AddLayerMap(layer, name, nullptr);
  const CLineType* lineType = m_pDoc ? m_pDoc->GetLineType(layer->GetLineType()) : nullptr;
  WriteGroupString(0, "LAYER");
  WriteGroupString(2, name);
  WriteGroupInt(62, ColorToAci(static_cast<long>(layer->GetColour())));
  // A hidden layer gets flag 1, which DXF reads as frozen. Its entities are exported all the same
  // and stay out of sight in the reader.
  WriteGroupInt(70, layer->IsVisible() ? 0 : 1);
  WriteGroupString(6, GetLineTypeName(lineType));
}

void CDXFio::WriteStyle(CTextStyle* style) {
  const CString name = TableName(style->GetName());
  AddStyleMap(style, name);
  const char* font = "TXT";
  if (!style->IsStroke()) {
    // The high four bits of lfPitchAndFamily hold the font family and the low ones the pitch,
    // hence the mask: 0x22 & 0xF0 = 0x20 selects ROMAND. A family without a case of its own gets
    // ROMANS, and stroke styles keep TXT.
    switch (style->GetLogFont().lfPitchAndFamily & 0xF0) {
      case 0x10: font = "ROMANC"; break;
      case 0x20: font = "ROMAND"; break;
      case 0x30: font = "MONOTXT"; break;
      case 0x40: font = "SCRIPTD"; break;
      case 0x50: font = "GOTHICE"; break;
      default: font = "ROMANS"; break;
    }
  }
  WriteGroupString(0, "STYLE");
  WriteGroupString(2, name);
  WriteGroupInt(70, 0);
  // A height other than 0 in group 40 fixes the text height of the style in the reader. The
  // default style in WriteDxfStyles writes 0 and leaves it open.
  WriteGroupDouble(40, style->GetSize() * m_dScale);
  WriteGroupDouble(41, 1.0);
  WriteGroupDouble(50, style->IsItalic() ? 10.0 : 0.0);
  WriteGroupInt(71, 0);
  WriteGroupDouble(42, style->GetSize() * m_dScale);
  WriteGroupString(3, font);
}

// ---- The drawing's sections ----------------------------------------------------------------

void CVelderDoc::WriteDxfHeader(CDXFio* dxf) {
  const int inches = VelderSettings().Profile().GetProfileInt(kSection, "DXF OutputFile Units", 0) == 1;
  dxf->WriteComment(LoadVelderString(34484) + m_strTitle);
  dxf->WriteComment(Insert(34486, CTime::GetCurrentTime().Format("%#c")));
  dxf->WriteComment(Insert(34157, m_strDescription));
  dxf->WriteComment(Insert(34160, m_strPartNumber));
  dxf->WriteComment(Insert(34158, m_strAuthor));
  dxf->WriteComment(Insert(34153, m_strCompany));
  dxf->WriteComment(Insert(34488, inches ? "INCH" : "MM"));

  const double scale = dxf->m_dScale;
  auto variable = [&](const char* name, const C3dPoint& p) {
    dxf->WriteGroupString(9, name);
    dxf->WriteGroupDouble(10, p.x * scale);
    dxf->WriteGroupDouble(20, p.y * scale);
  };
  const C3dRect extent = GetEntitiesExtent();
  variable("$EXTMIN", extent.low);
  variable("$EXTMAX", extent.high);
  variable("$LIMMIN", m_rcLimits.low);
  variable("$LIMMAX", m_rcLimits.high);
}

void CVelderDoc::WriteDxfViewport(CDXFio* dxf) {
  const double scale = dxf->m_dScale;
  // The view is centred on the limits and shows their full height. Limits from (0, 0) to (420,
  // 297) at scale 1 give the centre (210, 148.5), height 297 and a ratio of 420 / 297, about
  // 1.414.
  const C3dPoint centre = m_rcLimits.Centroid();
  const double width = m_rcLimits.Width(), height = m_rcLimits.Height();
  dxf->WriteGroupString(100, "AcDbSymbolTable");
  dxf->WriteGroupInt(70, 2);
  // A release-12 record: the subclass markers of later releases would make
  // readers take the file for one of those.
  dxf->WriteGroupString(0, "VPORT");
  dxf->WriteGroupString(2, "*Active");
  dxf->WriteGroupInt(70, 0);
  dxf->WriteGroupDouble(10, 0.0);
  dxf->WriteGroupDouble(20, 0.0);
  dxf->WriteGroupDouble(11, 1.0);
  dxf->WriteGroupDouble(21, 1.0);
  dxf->WriteGroupDouble(12, centre.x * scale);
  dxf->WriteGroupDouble(22, centre.y * scale);
  if (m_Grid.m_bShown) {
    dxf->WriteGroupDouble(13, m_Grid.m_dOriginX * scale);
    dxf->WriteGroupDouble(23, m_Grid.m_dOriginY * scale);
    dxf->WriteGroupDouble(14, 1.0);
    dxf->WriteGroupDouble(24, 1.0);
    dxf->WriteGroupDouble(15, m_Grid.m_dSpacingX * scale);
    dxf->WriteGroupDouble(25, m_Grid.m_dSpacingY * scale);
  } else {
    dxf->WriteGroupDouble(13, 0.0);
    dxf->WriteGroupDouble(23, 0.0);
    dxf->WriteGroupDouble(14, 1.0);
    dxf->WriteGroupDouble(24, 1.0);
    dxf->WriteGroupDouble(15, 5.0);
    dxf->WriteGroupDouble(25, 5.0);
  }
  dxf->WriteGroupDouble(16, 0.0);
  dxf->WriteGroupDouble(26, 0.0);
  dxf->WriteGroupDouble(36, 1.0);
  dxf->WriteGroupDouble(17, 0.0);
  dxf->WriteGroupDouble(27, 0.0);
  dxf->WriteGroupDouble(37, 0.0);
  dxf->WriteGroupDouble(40, height * scale);
  // The ratio needs no scale, which would cancel out. Limits of zero height get 1 in place of a
  // division by zero.
  dxf->WriteGroupDouble(41, height != 0.0 ? width / height : 1.0);
  dxf->WriteGroupDouble(42, 50.0);
  dxf->WriteGroupDouble(43, 0.0);
  dxf->WriteGroupDouble(44, 0.0);
  dxf->WriteGroupDouble(50, 0.0);
  dxf->WriteGroupDouble(51, 0.0);
  const std::pair<int, int> flags[] = {{71, 0}, {72, 100}, {73, 1}, {74, 1}, {75, 0}, {76, 0}, {77, 0}, {78, 0}};
  for (const auto& [code, value] : flags) dxf->WriteGroupInt(code, value);
}

void CVelderDoc::WriteDxfLineTypes(CDXFio* dxf) {
  bool listed = false;
  // The count in group 70 precedes the records, so this test works on the drawing's own names,
  // before any of them is mapped.
  for (const CLineType* t : m_LineTypes) listed |= t->GetName().CompareNoCase(kDefaultLineType) == 0;
  dxf->WriteGroupInt(70, static_cast<int>(m_LineTypes.GetCount()) + (listed ? 0 : 1));
  for (CLineType* lineType : m_LineTypes) dxf->WriteLineType(lineType);
  // Entities of a line type the table does not map refer to the default.
  if (!dxf->FindLineType(kDefaultLineType)) {
    dxf->WriteGroupString(0, "LTYPE");
    dxf->WriteGroupString(2, kDefaultLineType);
    dxf->WriteGroupInt(70, 0);
    dxf->WriteGroupString(3, "Solid line");
    dxf->WriteGroupInt(72, 65);
    dxf->WriteGroupInt(73, 0);
    dxf->WriteGroupDouble(40, 0.0);
  }
}

void CVelderDoc::WriteDxfLayers(CDXFio* dxf) {
  dxf->WriteGroupInt(70, static_cast<int>(m_Layers.GetCount()) + 1);
  for (CVelderLayer* layer : m_Layers) dxf->WriteLayer(layer);
  // FindLayer asks about the names WriteLayer has just recorded, so this test belongs after the
  // loop. A drawing with a layer already written as DEFAULT gets no second record of that name.
  if (NeedsDefaultLayer(*this) && !dxf->FindLayer(kDefaultLayer)) {
    dxf->WriteGroupString(0, "LAYER");
    dxf->WriteGroupString(2, kDefaultLayer);
    dxf->WriteGroupInt(62, 7);
    dxf->WriteGroupInt(70, 0);
    dxf->WriteGroupString(6, kDefaultLineType);
  }
}

void CVelderDoc::WriteDxfStyles(CDXFio* dxf) {
  dxf->WriteGroupInt(70, static_cast<int>(m_TextStyles.GetCount()) + (FindTextStyle(kDefaultStyle) ? 0 : 1));
  for (CTextStyle* style : m_TextStyles) dxf->WriteStyle(style);
  // Asked after the loop for the same reason as in WriteDxfLayers: the map is filled by
  // WriteStyle.
  if (!dxf->FindStyle(kDefaultStyle)) {
    dxf->WriteGroupString(0, "STYLE");
    dxf->WriteGroupString(2, kDefaultStyle);
    dxf->WriteGroupInt(70, 0);
    dxf->WriteGroupDouble(40, 0.0);
    dxf->WriteGroupDouble(41, 1.0);
    dxf->WriteGroupDouble(50, 0.0);
    dxf->WriteGroupInt(71, 0);
    dxf->WriteGroupDouble(42, CTextStyle::kDefaultSize * dxf->m_dScale);
    dxf->WriteGroupString(3, "TXT");
  }
}

// Blocks that entities need are written ahead of the symbols' own blocks, because DXF does not
// allow one BLOCK to be defined inside another.
void CVelderDoc::WriteDxfNestedBlocks(CDXFio* dxf) {
  for (CVelderSymbol* symbol : m_Symbols) symbol->ExportEntityBlocks(dxf);
  for (CVelderData* e : m_Entities)
    if (e->IsLive()) e->ExportDXFBlock(dxf);
}

void CVelderDoc::WriteDxfBlocks(CDXFio* dxf) {
  for (CVelderSymbol* symbol : m_Symbols) symbol->ExportDXFBlock(dxf);
}

void CVelderDoc::WriteDxfEntities(CDXFio* dxf) {
  // Entities on hidden layers are written too.
  for (CVelderData* e : m_Entities)
    if (e->IsLive()) e->ExportDXF(dxf);
}
