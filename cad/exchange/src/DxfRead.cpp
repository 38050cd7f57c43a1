// Reading a DXF file into the drawing: the file and its form, the defaults
// of an import, the sections, the HEADER variables, the tables and the
// blocks. The entities are read in DxfReadEntities.cpp.
//
// The input file is never changed: lines ending CR LF, LF or CR alone are
// all read as they stand.
#include <cmath>
#include <cstring>
#include <memory>

#include "cadentities/VelderSymbol.h"
#include "cadexchange/DxfImport.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/ConvertName.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/NumericHelpers.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"

using velder::LoadVelderString;

namespace {

// Parses a text or binary DXF file into a CVelderDoc one group at a time. ReadDxf settles options,
// units and file form, then ReadSections sets up the defaults and sends the sections to their
// readers. These share the current group in m_nGroupCode, m_strValue and the numeric members; a
// reader that meets a group its caller must see returns it with PushBack. A 0 from them means that
// no further group could be read and is passed upwards, 1 that the part ended. Line types, layers,
// styles and blocks also enter name maps through which later groups find them.
constexpr int kMaxDashes = 12;
constexpr COLORREF kImportLayerColour = 92 | (92 << 8) | (92 << 16);

bool Is(const CString& value, const char* name) { return value.CompareNoCase(name) == 0; }

}  // namespace

CString CDXFio::GetFileTitle() const {
  const std::string& name = m_strFileName.str();
  const size_t slash = name.find_last_of("/\\");
  std::string title = slash == std::string::npos ? name : name.substr(slash + 1);
  // Only the last dot cuts, and not one in first place: "plans/house.v2.dxf" gives "house.v2",
  // while ".dxf" stays ".dxf".
  const size_t dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.resize(dot);
  return CString(title.c_str());
}

// Mask 15 means that x and y of both corners were read: 1 and 2 for the lower corner, 4 and 8 for
// the upper. The rectangle is written before its size is judged, so rect may have changed although
// the answer is false; sizes are compared after scaling.
bool CDXFio::GetHeaderExtents(C3dRect& rect) const {
  if (m_nExtentsMask != 15) return false;
  rect = C3dRect(C3dPoint(m_dExtents[0], m_dExtents[1], 0), C3dPoint(m_dExtents[2], m_dExtents[3], 0));
  const double w = m_dExtents[2] - m_dExtents[0], h = m_dExtents[3] - m_dExtents[1];
  return w > 0 && h > 0 && w < 100000 && h < 100000;
}

bool CDXFio::GetHeaderLimits(C3dRect& rect) const {
  if (m_nLimitsMask != 15) return false;
  rect = C3dRect(C3dPoint(m_dLimits[0], m_dLimits[1], 0), C3dPoint(m_dLimits[2], m_dLimits[3], 0));
  return m_dLimits[2] - m_dLimits[0] > 0 && m_dLimits[3] - m_dLimits[1] > 0;
}

int CDXFio::ReadDxf(const char* namePrefix, int expand, int quiet) {
  velder::RegisterDxfImportStrings();
  m_pDoc = dynamic_cast<CVelderDoc*>(m_pDocument);
  if (!m_pDoc) return 0;

  if (namePrefix && *namePrefix) {
    CConvertName width(12);
    m_strPrefix = velder::ConvertName(namePrefix, false, false, false);
  } else {
    m_strPrefix = "DXF";
  }
  // Options given through SetReadOptions win; the settings store is asked only without them.
  if (!m_bReadOptionsGiven) {
    CDxfImportOptions stored;
    stored.Load(VelderSettings().Profile());
    m_readOptions = stored.ToReadOptions();
  }
  m_readOptions.expandPolylines = expand ? 1 : m_readOptions.expandPolylines;
  m_nUnits = m_readOptions.units == -1 ? m_pDoc->GetUnits() : (m_readOptions.units == 1 ? 1 : 0);
  m_pDoc->m_nUnits = m_nUnits;
  m_bStrokeFontsOnly = m_readOptions.strokeFontsOnly;
  m_nPolylineCounter = 0;
  // File units of 1 are inches and are stored as millimetres, so 2 in the file becomes 50.8. The
  // section readers multiply lengths by this factor, which therefore has to be set before
  // ReadSections.
  m_dScale = m_nUnits == 1 ? 25.4 : 1.0;
  m_nPosition = 0;

  CFileException error;
  auto file = std::make_unique<CFile>();
  if (!file->Open(m_strFileName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportError(velder::FileExceptionMessage(error.m_cause, m_strFileName, FALSE), m_strFileName, 0, 0);
    return 0;
  }
  char head[22] = {};
  const UINT got = file->Read(head, 22);
  if (got == 22 && std::memcmp(head, BinarySentinel(), 22) == 0) {
    unsigned char code[2] = {1, 1};
    if (file->Read(code, 2) != 2) return 0;
    m_bBinary = 1;
    // The first group of a file is code 0 with the value "SECTION". With one-byte codes the second
    // byte is already the S, with two-byte codes it is another 0.
    m_bTwoByteCodes = code[0] == 0 && code[1] == 0;
    file->Seek(22, CFile::begin);
    m_nPosition = 22;
  } else {
    // ASCII: read from the start, whatever its line ends.
    m_bBinary = 0;
    m_bTwoByteCodes = 0;
    file->Seek(0, CFile::begin);
  }
  // Kept in locals so the form survives whatever AttachFile does to the members; SetBinary and the
  // start position are applied after it.
  const int binary = m_bBinary, twoByte = m_bTwoByteCodes;
  AttachFile(file.release(), TRUE);
  SetBinary(binary, twoByte);
  if (binary) m_nPosition = 22;

  // The status bar says which form is being read, and is cleared at the end.
  const char* const release[] = {twoByte ? "14" : "12"};
  const CString form = binary ? FormatInserts(LoadVelderString(34753).str(), release, 1) : LoadVelderString(34754);
  const char* const insert[] = {form.GetString()};
  GetStatusSink().SetStatusText(FormatInserts(LoadVelderString(34751).str(), insert, 1).GetString());

  int result = 0;
  // Running out of memory gives 0 but does not skip the clean-up below, and what was read by then
  // stays in the drawing.
  try {
    result = ReadSections();
  } catch (const CMemoryException&) {
    velder::MemoryExceptionMessage(m_strFileName, TRUE);
    result = 0;
  }
  ClearPolylineState();
  AttachFile(nullptr, FALSE);
  m_pDoc->Compress(0);

  m_strSummary = CString::Formatted(LoadVelderString(34749).GetString(), m_nReportedCount, m_nSplineCount,
                                    m_nConvertedCount, 0);
  for (ULONGLONG line : m_DamagedLines)
    m_strReport.AppendFormat(m_bBinary ? "Damaged value @ offset %llu\r\n" : "Damaged line @ %llu\r\n",
                             static_cast<unsigned long long>(line));
  if (m_nReportedCount > 0 || !m_DamagedLines.empty()) {
    m_strSummary += CString("\r\n");
    m_strSummary += m_strReport;
  }
  if (m_nSplineCount > 0) m_strSummary += LoadVelderString(34786);
  GetStatusSink().SetStatusText("");
  // Quiet holds back this warning only; the damaged lines are listed in the summary either way.
  if (GetSkippedLines() > 0 && !quiet) {
    char count[24];
    std::snprintf(count, sizeof count, "%d", GetSkippedLines());
    velder::WarningMessage(35639, count);
  }
  return result;
}

// Answers the result of the last section read once "EOF" is met, and 0 when the input stops before
// it, even if the sections themselves went well. Counters, masks and the damaged lines start over
// here, so a second read with the same object does not add its counts to the first.
int CDXFio::ReadSections() {
  m_dValue = 0.0;
  m_nShortValue = 0;
  m_bPushedBack = 0;
  m_nSkippedLines = 0;
  m_DamagedLines.clear();
  m_nZeroGroups = m_nConvertedCount = m_nReportedCount = m_nSplineCount = 0;
  m_nGroupCode = -1;
  m_strValue = "";
  m_strReport = "Unrecognised entity report\r\n";
  m_dTextSize = 3.0;
  m_nExtentsMask = m_nLimitsMask = 0;

  // The import layer, the standard text style and the default line type.
  CVelderLayer importLayer("DXF import", kImportLayerColour, 1, velder::kKindNeverAutomatic, 0, 0,
                           m_readOptions.layersPrintable, 1, 0, 0.0f);
  AddLayerMap(&importLayer, "DXF import", m_pDoc);
  // Looked up by name, since importLayer itself ends with this function.
  SetImportLayer(FindLayer("DXF import"));

  auto standard = std::make_unique<CTextStyle>(CString("STANDARD"), CString("Modern.strk"));
  if (AddStyleMap(standard.get(), "STANDARD") >= 0) {
    POSITION at = m_pDoc->AddTextStyle(standard.get());
    // AddTextStyle can answer the position of a style the drawing already had. Only when the
    // pointer there is this one does the drawing own it; otherwise the unique_ptr deletes it.
    if (at && m_pDoc->m_TextStyles.GetAt(at) == standard.get()) {
      standard.release();
    } else if (at) {
      // The drawing has its own "STANDARD": the map takes that one.
      CTextStyle* own = m_pDoc->m_TextStyles.GetAt(at);
      // The entry AddStyleMap just appended still points to the style about to be deleted, so it
      // is turned to the drawing's.
      m_Styles.back().object = own;
      m_StyleByObject.emplace(own, static_cast<int>(m_Styles.size()) - 1);
    }
  }
  if (CTextStyle* current = FindStyle("STANDARD")) {
    m_pDoc->SetCurrentTextStyle(current);
    m_pDoc->SelectDimensionTextStyle("STANDARD");
    m_pDoc->SelectNoteTextStyle("STANDARD");
  }

  auto lineType = std::make_unique<CLineType>();
  lineType->SetName("Default Linetype");
  lineType->SetPatternName("Continuous");
  const double dash = 10.0;
  // One dash and no gap: a solid line.
  lineType->SetPattern(1, &dash);
  m_pDefaultLineType = lineType.get();
  AddLineTypeMap(lineType.get(), "Default Linetype");
  m_pDoc->AddLineType(lineType.release(), FALSE);

  const int errorsBefore = m_nErrorsReported;
  int result = 0;
  while (ReadGroup()) {
    if (m_nGroupCode != 0) continue;
    if (Is(m_strValue, "SECTION")) {
      result = ReadSection();
    } else if (Is(m_strValue, "EOF")) {
      return result;
    }
  }
  // The file ended before "EOF": say so, unless a read error said it already.
  if (m_nErrorsReported == errorsBefore)
    ReportError(velder::FileExceptionMessage(CFileException::endOfFile, m_strFileName, FALSE), m_strFileName,
                m_nPosition, m_bBinary);
  return 0;
}

int CDXFio::ReadSection() {
  while (ReadGroup()) {
    if (m_nGroupCode == 2) {
      if (Is(m_strValue, "HEADER")) return ReadHeader();
      if (Is(m_strValue, "TABLES")) return ReadTables();
      if (Is(m_strValue, "BLOCKS")) return ReadBlocks();
      if (Is(m_strValue, "ENTITIES")) return ReadEntities();
      // Sections such as CLASSES or OBJECTS are read past so that the next "SECTION" is found.
      return SkipSection();
    }
    if (m_nGroupCode == 0 && Is(m_strValue, "ENDSEC")) {
      ReportError(34353, m_strFileName, m_nPosition, m_bBinary);
      return 1;
    }
  }
  return 0;
}

// Going by groups keeps the word "ENDSEC" under another code, as in a text, from ending the
// section.
int CDXFio::SkipSection() {
  while (ReadGroup())
    if (m_nGroupCode == 0 && Is(m_strValue, "ENDSEC")) return 1;
  return 0;
}

// The corner's x and y (10, 20) up to the next 0 or 9 group.
int CDXFio::ReadHeaderPoint(double* corner, int& mask, int bits) {
  while (ReadGroup()) {
    if (m_nGroupCode == 0 || m_nGroupCode == 9) {
      // This group is the next variable's name or the section's end, and ReadHeader has to see it.
      PushBack();
      return 1;
    }
    if (m_nGroupCode == 10) {
      corner[0] = m_dValue * m_dScale;
      // The argument bits picks the corner and 5 the x of it: 12 & 5 is 4 for the upper corner,
      // while 12 & 10 below is 8 for its y.
      mask |= bits & 5;
    } else if (m_nGroupCode == 20) {
      corner[1] = m_dValue * m_dScale;
      mask |= bits & 10;
    }
  }
  return 0;
}

int CDXFio::ReadHeader() {
  while (ReadGroup()) {
    if (m_nGroupCode == 0 && Is(m_strValue, "ENDSEC")) return 1;
    if (m_nGroupCode != 9) continue;
    int ok = 1;
    if (Is(m_strValue, "$EXTMIN")) {
      ok = ReadHeaderPoint(&m_dExtents[0], m_nExtentsMask, 3);
    } else if (Is(m_strValue, "$EXTMAX")) {
      ok = ReadHeaderPoint(&m_dExtents[2], m_nExtentsMask, 12);
    } else if (Is(m_strValue, "$LIMMIN")) {
      ok = ReadHeaderPoint(&m_dLimits[0], m_nLimitsMask, 3);
    } else if (Is(m_strValue, "$LIMMAX")) {
      ok = ReadHeaderPoint(&m_dLimits[2], m_nLimitsMask, 12);
    } else if (Is(m_strValue, "$TEXTSIZE")) {
      while ((ok = ReadGroup())) {
        if (m_nGroupCode == 0 || m_nGroupCode == 9) {
          PushBack();
          break;
        }
        if (m_nGroupCode == 40) {
          const double size = m_dValue * m_dScale;
          m_dTextSize = size > 0 && std::isfinite(size) ? size : 3.0;
        }
      }
    }
    if (!ok) return 0;
  }
  return 0;
}

int CDXFio::ReadTables() {
  int result = 1;
  while (ReadGroup()) {
    if (m_nGroupCode != 0) continue;
    if (Is(m_strValue, "TABLE")) {
      result = ReadTable();
      if (!result) return 0;
    } else if (Is(m_strValue, "ENDSEC")) {
      return result;
    }
  }
  return 0;
}

int CDXFio::ReadTable() {
  while (ReadGroup()) {
    if (m_nGroupCode == 2) {
      if (Is(m_strValue, "LTYPE")) return ReadLineTypes();
      if (Is(m_strValue, "LAYER")) return ReadLayers();
      if (Is(m_strValue, "STYLE")) return ReadStyles();
      if (Is(m_strValue, "BLOCK_RECORD")) return ReadBlockRecords();
      return SkipTable();
    }
    if (m_nGroupCode == 0 && (Is(m_strValue, "ENDTAB") || Is(m_strValue, "ENDSEC"))) {
      ReportError(34354, m_strFileName, m_nPosition, m_bBinary);
      // The table was never closed: "ENDSEC" belongs to the section, and ReadTables would read on
      // past it if it were not put back.
      if (Is(m_strValue, "ENDSEC")) PushBack();
      return 1;
    }
  }
  return 0;
}

// Reads whole groups up to "ENDTAB" (an unknown table's records are groups
// like any other, so the group reader keeps the code and value lines apart).
int CDXFio::SkipTable() {
  while (ReadGroup()) {
    if (m_nGroupCode != 0) continue;
    if (Is(m_strValue, "ENDTAB")) return 1;
    if (Is(m_strValue, "ENDSEC") || Is(m_strValue, "EOF")) {
      PushBack();
      return 1;
    }
  }
  return 0;
}

// At a 0-group of a table: true at its end ("ENDTAB", or "ENDSEC" of a
// table left open, which is pushed back for the section).
bool CDXFio::TableEnds() {
  if (Is(m_strValue, "ENDTAB")) return true;
  if (!Is(m_strValue, "ENDSEC")) return false;
  PushBack();
  return true;
}

// A record has no end mark of its own, so it is collected until the next 0 group, where finish()
// stores it before the new one is looked at. ReadLayers and ReadStyles work the same way.
int CDXFio::ReadLineTypes() {
  bool open = false;
  CString name, pattern;
  double length = 0.0;
  double dashes[kMaxDashes] = {};
  int count = 0;
  auto finish = [&] {
    if (!open) return;
    open = false;
    auto lineType = std::make_unique<CLineType>();
    const double single = 10.0;
    lineType->SetName(name);
    lineType->SetPatternName(pattern);
    // A pattern with no length or no dashes, which is how a continuous line is written, becomes
    // one solid dash.
    if (length == 0.0 || count == 0)
      lineType->SetPattern(1, &single);
    else
      lineType->SetPattern(count, dashes);
    AddLineTypeMap(lineType.get(), name);
    m_pDoc->AddLineType(lineType.release(), FALSE);
  };
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 0:
        finish();
        if (TableEnds()) return 1;
        if (Is(m_strValue, "LTYPE")) {
          open = true;
          // Names for a record that brings none of its own: with three line types mapped, it
          // starts as "LineType_2".
          const int number = static_cast<int>(m_LineTypes.size()) - 1;
          name.Format("LineType_%d", number);
          pattern.Format("DXF ltype %d", number);
          length = 0.0;
          count = 0;
        }
        break;
      case 2: name = m_strValue; break;
      case 3: pattern = m_strValue; break;
      case 40: length = m_dValue * m_dScale; break;
      case 49:
        // Dashes after the twelfth are dropped, which keeps the index inside the array; the
        // pattern is cut short, not refused.
        if (count < kMaxDashes) dashes[count++] = m_dValue * m_dScale;
        break;
      default: break;
    }
  }
  return 0;
}

int CDXFio::ReadLayers() {
  bool open = false;
  CString name;
  long colour = 0;
  int lineType = 0;
  auto finish = [&] {
    if (!open) return;
    open = false;
    CVelderLayer layer(name, static_cast<COLORREF>(colour), 1, velder::kKindNeverAutomatic, 0, 0,
                       m_readOptions.layersPrintable, 1, lineType, 0.0f);
    AddLayerMap(&layer, name, m_pDoc);
  };
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 0:
        finish();
        if (TableEnds()) return 1;
        if (Is(m_strValue, "LAYER")) {
          open = true;
          name = "";
          colour = 0;
          lineType = 0;
        }
        break;
      case 2: name = m_strValue; break;
      case 6: {
        // The lookup sees only line types read so far, so the LTYPE table has to come before the
        // layers. A negative index is replaced by 0.
        const int index = m_pDoc->GetLineTypeIndex(FindLineType(m_strValue));
        lineType = index < 0 ? 0 : index;
        break;
      }
      case 62: {
        // A negative number marks a layer as off in DXF; only its size is used here, so -3 gives
        // the same colour as 3. A negative answer becomes black.
        const long rgb = AciToColor(m_nShortValue < 0 ? -m_nShortValue : m_nShortValue);
        colour = rgb < 0 ? 0 : rgb;
        break;
      }
      default: break;
    }
  }
  return 0;
}

int CDXFio::ReadBlockRecords() {
  while (ReadGroup()) {
    if (m_nGroupCode == 0) {
      if (TableEnds()) return 1;
    } else if (m_nGroupCode == 2 && m_strValue != "*PAPER_SPACE" && m_strValue != "*MODEL_SPACE") {
      auto symbol = std::make_unique<CVelderSymbol>(m_strValue.GetString(), C3dPoint(0, 0, 0), 1.0);
      if (m_pDoc->AddSymbol(symbol.get())) {
        AddBlockMap(symbol.get(), m_strValue);
        symbol.release();
      }
    }
  }
  return 0;
}

int CDXFio::ReadStyles() {
  bool open = false, skip = false;
  CString name, font;
  double height = 0, lastHeight = 0, oblique = 0;
  auto finish = [&] {
    if (!open) return;
    open = false;
    if (skip) return;
    // Fixed height first, then the last height used, then 3.0: heights of 0 and 2.5 give 2.5.
    const double size = height != 0 ? height : lastHeight != 0 ? lastHeight : 3.0;
    std::unique_ptr<CTextStyle> style;
    const BYTE family = GetShxFontFamily(font);
    // Here the file's font only picks between two stroke fonts through its family; its name is not
    // kept.
    if (m_bStrokeFontsOnly) {
      style = std::make_unique<CTextStyle>(name, CString(family == 2 ? "Modern.strk" : "Courier.strk"));
      LOGFONT lf = style->GetLogFont();
      lf.lfWeight = 700;
      lf.lfItalic = oblique != 0 ? 1 : 0;
      style->SetLogFont(lf);
    } else {
      LOGFONT lf;
      lf.lfHeight = MmToPoints(size);
      lf.lfWeight = 400;
      lf.lfItalic = oblique != 0 ? 1 : 0;
      lf.lfCharSet = 1;
      lf.lfPitchAndFamily = family;
      SetFaceName(lf, MapShxFont(font));
      style = std::make_unique<CTextStyle>(name, lf);
      style->SetFontFile(MapShxFont(font));
    }
    style->SetSize(size);
    if (m_pDoc->FindTextStyle(name)) return;  // the drawing's own style of that name stays
    if (AddStyleMap(style.get(), name) < 0) return;
    if (m_pDoc->AddTextStyle(style.get())) style.release();
  };
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 0:
        finish();
        if (TableEnds()) return 1;
        if (Is(m_strValue, "STYLE")) {
          open = true;
          skip = false;
          name = font = "";
          height = lastHeight = oblique = 0;
        }
        break;
      case 2: name = m_strValue; break;
      case 3: font = m_strValue; break;
      case 40: height = m_dValue * m_dScale; break;
      case 42: lastHeight = m_dValue * m_dScale; break;
      case 50: oblique = m_dValue; break;
      case 71:
        if (m_nShortValue & 1) skip = true;
        break;
      default: break;
    }
  }
  return 0;
}

int CDXFio::ReadBlocks() {
  int result = 1;
  while (ReadGroup()) {
    if (m_nGroupCode != 0) continue;
    if (Is(m_strValue, "BLOCK")) {
      result = ReadBlock();
      if (!result) return 0;
    } else if (Is(m_strValue, "ENDSEC")) {
      return result;
    }
  }
  return 0;
}

// Collects name and base point until the first 0 group, finds or creates the symbol then, and lets
// ReadEntities fill it through m_pCurrentSymbol. Every return sets that member back to null first,
// so entities read later are not put into this block.
int CDXFio::ReadBlock() {
  CString name;
  bool named = false;
  C3dPoint base(0, 0, 0);
  m_pCurrentSymbol = nullptr;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 2:
        name = m_strValue;
        named = true;
        // The base point is expected after the name; coordinates met before it are discarded.
        base = C3dPoint(0, 0, 0);
        break;
      case 10: base.x = m_dValue * m_dScale; break;
      case 20: base.y = m_dValue * m_dScale; break;
      case 30: base.z = m_dValue * m_dScale; break;
      case 0: {
        if (named) {
          // Cleared so that the symbol is settled once, at the first 0 group, and not again at
          // those after the entities.
          named = false;
          // A symbol that ReadBlockRecords created is used again, so a second one of the same name
          // is not made.
          m_pCurrentSymbol = FindBlock(name);
          if (!m_pCurrentSymbol && name != "*PAPER_SPACE" && name != "*MODEL_SPACE") {
            // One coordinate that is infinite or NaN sends the whole point to the origin.
            if (!std::isfinite(base.x) || !std::isfinite(base.y) || !std::isfinite(base.z)) base = C3dPoint(0, 0, 0);
            auto symbol = std::make_unique<CVelderSymbol>(name.GetString(), base, 1.0);
            if (m_pDoc->AddSymbol(symbol.get())) {
              AddBlockMap(symbol.get(), name);
              m_pCurrentSymbol = symbol.release();
            }
          }
        }
        if (Is(m_strValue, "ENDBLK")) {
          m_pCurrentSymbol = nullptr;
          return 1;
        }
        if (Is(m_strValue, "ENDSEC")) {
          // A block without its end: the section goes on.
          m_pCurrentSymbol = nullptr;
          PushBack();
          return 1;
        }
        // This 0 group already starts the first entity, and ReadEntities has to read it itself.
        PushBack();
        const int result = ReadEntities();
        if (!result) {
          m_pCurrentSymbol = nullptr;
          return 0;
        }
        break;
      }
      default: break;
    }
  }
  m_pCurrentSymbol = nullptr;
  return 0;
}
