/*
 * Engraves text along a straight line, an arc or a contour, in a stroke or a TrueType font. Three
 * record classes build on each other: the first holds the basic values, the second adds font and
 * placement options, the third a UTF-16 text of its own. Both executable forms end in one Run
 * method, which checks the operation, copies its values into a text curve and lets that generate
 * the paths. The font last accepted in a dialog is kept in a setting and becomes the start value
 * of new operations. Loading reads into temporaries, so that a damaged record does not leave
 * half-read values.
 */
#include "operations/Engrave.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/HandleTable.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "norvat/Charset.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/TextCurve.h"
#include "operations/UnicodeDialogs.h"
#include "toolpath/Geometry.h"

// The three records name CObject as their base (see the header).
IMPLEMENT_SERIAL(CNC_Engrave, CObject, 1)
IMPLEMENT_SERIAL(CNC_EngraveEx, CObject, 1)
IMPLEMENT_SERIAL(CNC_EngraveExW, CObject, 1)

void RegisterEngraveMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33499 \"Either \\\"%1\\\" does not exist, or it is not a valid Contour name\"\n"
        "33748 \"The Text justification is not set. It must be Text Left, Center or Right\"\n"
        "34160 \"Grawerowanie\"\n"
        "34482 \"Unicode support is needed to edit this record but it is not available (Glyphery.exe is "
        "missing).\\nDo you want to convert the text to Ascii and continue (Conversion may cause some characters "
        "to be lost)\"\n");
    return true;
  }();
  (void)done;
}

namespace {

using X = CNC_EngraveEx;

// Flag bits of the archive's flag word; bit 7 says the line spacing
// follows, bits 24-31 carry the character set.
const OptionBit<X> kFlagBits[] = {
    {0, &X::m_bOnArc, false},         {1, &X::m_bOnContour, false},     {2, &X::m_bVertical, false},
    {3, &X::m_bTrueType, false},      {4, &X::m_bInsideOutline, false}, {5, &X::m_bTraverseAtFeedPlane, false},
    {6, &X::m_bAreaClearEach, false},
};

// The engraving-font setting "simple,name,width,height,justify,charset".
struct EngraveFont {
  // These defaults apply as a whole when the setting is missing or has too few parts;
  // ReadEngraveFont never mixes them with values from a bad text.
  int simple = 0;
  std::string name = "Arial";
  double width = 0.0, height = 10.0;
  int justify = 10, charSet = 0;
};

EngraveFont ReadEngraveFont() {
  EngraveFont f;
  const std::string text = GetOperationSettings().GetEngraveFont().str();
  // The first comma ends the leading number and also marks how far back the search from the end
  // may go.
  const size_t first = text.find(',');
  if (first == std::string::npos) return f;
  // The name may hold commas: the four numbers are taken from the end.
  size_t cuts[4];
  // Each search starts just before the comma found last. As a comma at or before the first one
  // ends the function, end stays above 0 and end - 1 cannot wrap round.
  size_t end = text.size();
  for (int i = 3; i >= 0; --i) {
    const size_t comma = text.rfind(',', end - 1);
    // Getting back to the first comma means there are fewer than four numbers behind the name.
    // "0,Arial,0,10,10" has only three, so the defaults are returned.
    if (comma == std::string::npos || comma <= first) return f;
    cuts[i] = comma;
    end = comma;
  }
  f.simple = std::atoi(text.c_str());
  // The name is what lies between the first comma and the fourth from the end: "0,Sans,
  // Bold,0,8,11,0" gives the name "Sans, Bold", width 0, height 8, justification 11 and character
  // set 0. The number conversions stop at the next comma by themselves.
  f.name = text.substr(first + 1, cuts[0] - first - 1);
  f.width = std::strtod(text.c_str() + cuts[0] + 1, nullptr);
  f.height = std::strtod(text.c_str() + cuts[1] + 1, nullptr);
  f.justify = std::atoi(text.c_str() + cuts[2] + 1);
  f.charSet = std::atoi(text.c_str() + cuts[3] + 1);
  return f;
}

// Counts UTF-16 units without the closing zero, so a surrogate pair counts as two. A null pointer
// has length 0, which lets callers pass a missing text.
size_t WideLength(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// A UTF-16 copy of the text into a fixed field; an 8-bit text that does not
// fit leaves the field empty.
template <size_t N>
void PutName(char16_t (&field)[N], const CString& text) {
  MultiByteToWide(text.GetString(), field, static_cast<int>(sizeof field));
}

template <size_t N>
CString TakeName(const char16_t (&field)[N]) {
  // The copy is one unit longer than the field and starts as zeros, so a field filled to its last
  // unit still ends in a zero before it is converted.
  char16_t copy[N + 1] = {};
  std::memcpy(copy, field, sizeof field);
  CString out;
  WideToCString(copy, out);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// CNC_Engrave

CNC_Engrave::CNC_Engrave(double feedPlane, double workSurface, double depth)
    : m_dFeedChangePlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth), m_strText("Text"),
      m_strFont("cp437pro") {}

// Folds the numbers 1 to 12 into one row of three: 1, 4 and 7 become 10, 5 becomes 11 and 9
// becomes 12. Other values come back unchanged, so that the caller can recognise them; Edit
// replaces them by 10 and Run refuses them.
int CNC_Engrave::ReduceJustify(int justify) {
  switch (justify) {
    case 1: case 4: case 7: case 10: return 10;
    case 2: case 5: case 8: case 11: return 11;
    case 3: case 6: case 9: case 12: return 12;
    default: return justify;
  }
}

void CNC_Engrave::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The loading branch reads these fifteen values in the same order. The derived records write
    // their own fields ahead of this block.
    ar << m_bOnArc << m_bItalic << m_bMirror << m_nJustify << m_dX << m_dY << m_dArcDiameter << m_dStartAngle
       << m_dFeedChangePlane << m_dWorkSurface << m_dDepth << m_dHeight << m_dAngle << m_strText << m_strFont;
    return;
  }
  // Read into a copy: a damaged record leaves the operation as it was.
  CNC_Engrave r(*this);
  ar >> r.m_bOnArc >> r.m_bItalic >> r.m_bMirror >> r.m_nJustify >> r.m_dX >> r.m_dY >> r.m_dArcDiameter >>
      r.m_dStartAngle >> r.m_dFeedChangePlane >> r.m_dWorkSurface >> r.m_dDepth >> r.m_dHeight >> r.m_dAngle >>
      r.m_strText >> r.m_strFont;
  // Records may hold a justification from the wider range, so it is folded on loading. A value
  // outside 1 to 12 is kept and dealt with by Edit or Run.
  r.m_nJustify = ReduceJustify(r.m_nJustify);
  // The qualified call assigns this class's part alone, so the members a derived object has
  // already read stay as they are.
  CNC_Engrave::operator=(r);
}

// ---------------------------------------------------------------------------
// CNC_EngraveEx: construction

CNC_EngraveEx::CNC_EngraveEx() { ApplyEngraveFont(); }

// ApplyEngraveFont comes last and overwrites the font name and height set just before it, with
// either the saved setting or its defaults. The text and the italic flag are not part of the
// setting and remain.
CNC_EngraveEx::CNC_EngraveEx(double feedPlane, double workSurface, double depth)
    : CNC_Engrave(feedPlane, workSurface, depth) {
  m_strText = "My Text";
  m_strFont = "Arial";
  m_bItalic = 0;
  m_dHeight = 10.0;
  ApplyEngraveFont();
}

// Operations of the first kind have no font type of their own and are taken over as stroke fonts.
CNC_EngraveEx::CNC_EngraveEx(const CNC_Engrave& old) : CNC_Engrave(old) { m_bTrueType = 0; }

CNC_EngraveEx::CNC_EngraveEx(const CNcLegacyRecord& record, double scale) {
  m_bTrueType = 0;
  // Offsets are given in bytes and turned into the index of a four-byte float, so offset 20 reads
  // float 5. Lengths are scaled, the two angles are not.
  auto real = [&](int byte) { return static_cast<double>(record.Float(byte / 4)); };
  m_dX = real(0) * scale;
  m_dY = real(4) * scale;
  m_dFeedChangePlane = real(8) * scale;
  m_dWorkSurface = real(12) * scale;
  m_dDepth = real(16) * scale;
  m_dHeight = real(20) * scale;
  m_dAngle = real(24);
  const WORD justify = record.Word(16);
  // The older codes 0 and 2 become 10 and 11, and any other value becomes 12.
  m_nJustify = justify == 0 ? 10 : justify == 2 ? 11 : 12;
  m_bMirror = record.Word(17);
  // Records of kind 20 describe straight text. They have no arc or italic values, so these are set
  // to 0 instead of being read, and their text starts at byte 72 instead of 96.
  const bool straight = record.nKind == 20;
  m_bOnArc = straight ? 0 : record.Word(18);
  m_bItalic = straight ? 0 : record.Word(19);
  m_dArcDiameter = straight ? 0.0 : real(40) * scale;
  m_dStartAngle = straight ? 0.0 : real(44);
  if (record.pText) {
    m_strText = CString(record.pText + (straight ? 72 : 96));
    m_strFont = CString(LegacyNameToString(record.pText + 56)) + ".strk";
  } else {
    m_strText = "";
    m_strFont = "";
  }
}

// Replaces font name, width, height, justification, character set and font type together. The
// first number of the setting has the opposite sense of the member: 0 there means TrueType.
void CNC_EngraveEx::ApplyEngraveFont() {
  const EngraveFont f = ReadEngraveFont();
  m_strFont = CString(f.name);
  m_dWidth = f.width;
  m_dHeight = f.height;
  m_nJustify = f.justify;
  m_nCharSet = static_cast<BYTE>(f.charSet);
  m_bTrueType = f.simple ? 0 : 1;
}

// Writes the six parts in the order ReadEngraveFont expects, with the first one turned round
// again. A comma in the font name does no harm, since the reader takes the numbers from the end.
void CNC_EngraveEx::SaveEngraveFont() const {
  GetOperationSettings().SetEngraveFont(CString::Formatted("%d,%s,%f,%f,%d,%d", m_bTrueType ? 0 : 1,
                                                           m_strFont.GetString(), m_dWidth, m_dHeight, m_nJustify,
                                                           static_cast<int>(m_nCharSet))
                                            .GetString());
}

// ---------------------------------------------------------------------------
// Archive

uint32_t CNC_EngraveEx::PackFlags() const {
  // The character set is widened to unsigned before the shift, so values from 128 up do not run
  // into the sign bit of an int. With arc and TrueType set and character set 238, the word is
  // 0xEE000089: 1 + 8 for the options, 0x80 for the line spacing, 0xEE on top.
  return PackOptionBits(*this, std::span<const OptionBit<X>>(kFlagBits)) | kLineSpacingFollows |
         (static_cast<uint32_t>(m_nCharSet) << 24);
}

void CNC_EngraveEx::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const uint32_t flags = PackFlags();
    // The flag word is written twice. Loading reads both but uses the second, so neither may be
    // dropped without changing the layout of the record.
    ar << m_dWidth << m_nSide << flags << flags << m_strContour << m_nLineSpacing;
    CNC_Engrave::Serialize(ar);
    return;
  }
  CNC_EngraveEx r(static_cast<const CNC_EngraveEx&>(*this));
  uint32_t skipped = 0, flags = 0;
  ar >> r.m_dWidth >> r.m_nSide >> skipped >> flags >> r.m_strContour;
  UnpackOptionBits(r, std::span<const OptionBit<X>>(kFlagBits), flags);
  r.m_nCharSet = static_cast<BYTE>(flags >> 24);
  // A record without the line spacing bit has no such value in the archive. It gets 120, and
  // nothing may be read for it, or every later field would be shifted.
  r.m_nLineSpacing = 120;
  if (flags & kLineSpacingFollows) ar >> r.m_nLineSpacing;
  // The basic part is read into the temporary too, so this object is still unchanged if the
  // archive fails here. The assignment after it is qualified and leaves a derived class's wide
  // text alone.
  r.CNC_Engrave::Serialize(ar);
  CNC_EngraveEx::operator=(r);
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_EngraveEx::GetOpName(CString& name) {
  RegisterEngraveMessages();
  name = LoadResString(IDS_ENGRAVE_NAME);
}

void CNC_EngraveEx::GetOpParameters(CString& text) {
  text = CString::Formatted("At X%s Y%s, \"%s\"", FormatLength(m_dX).GetString(), FormatLength(m_dY).GetString(),
                            m_strText.GetString());
}

void CNC_EngraveEx::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\" At X%s, Y%s", name.GetString(), m_strText.GetString(),
                            FormatLength(m_dX).GetString(), FormatLength(m_dY).GetString());
}

CNC_Data* CNC_EngraveEx::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_EngraveEx::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

void CNC_EngraveEx::TakePick(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // An empty picked text means that there is nothing to take over. This also holds for a point
  // pick, whose coordinates are used only when a text came with it.
  if (!doc || doc->GetPickedText().IsEmpty()) return;
  // The upper half of the pick word tells what was picked, with the same numbers that SetUpPick
  // uses: 1 for a contour name and 2 for a point.
  switch (doc->GetPickWord() >> 16) {
    case 1: m_strContour = doc->GetPickedText(); break;
    case 2: {
      const C3dPoint p = doc->GetPickedPoint();
      m_dX = p.x;
      m_dY = p.y;
      break;
    }
    default: break;
  }
}

void CNC_EngraveEx::SetUpPick(CNcDocument* pDoc, int pickCode, int& pickRequest, int& promptId) {
  RegisterOperationMessages();
  pickRequest = pickCode;
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc) {
    // The filter and the geometry of an earlier pick are cleared first, so that a point pick does
    // not inherit the contour filter.
    doc->SetPickFilter(0);
    doc->SetPickGeometry(nullptr, 0);
  }
  // The code is shifted as an unsigned number, so a set top bit is not spread over the result. A
  // code of 0x20000 gives kind 2, a point.
  const int kind = static_cast<int>(static_cast<uint32_t>(pickCode) >> 16);
  if (kind == 1) {
    promptId = IDS_OPS_PICK_CONTOUR;
    if (doc) doc->SetPickFilter(16);
  } else if (kind == 2) {
    promptId = IDS_OPS_PICK_POINT;
  }
}

int CNC_EngraveEx::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL /*bNew*/) {
  RegisterEngraveMessages();
  SetExpressionDocument(pDoc);
  // The pick is taken before the dialog fields are filled, so the dialog opens with the new
  // contour or position in place.
  TakePick(pDoc);
  const int reduced = ReduceJustify(m_nJustify);
  // The dialog is given a justification from 10 to 12. A stored 5 becomes 11, and a 0, which
  // cannot be folded, becomes 10.
  m_nJustify = reduced >= 10 && reduced <= 12 ? reduced : 10;

  CEngraveDlgFields f;
  f.simpleFont = m_bTrueType ? 0 : 1;
  // Five placements stand for two flags and a side: 0 is straight, 1 and 2 on an arc, 3 and 4 on a
  // contour. The even number is chosen when the side is 1. If both flags are set, the contour
  // wins.
  f.placement = m_bOnContour ? (m_nSide == 1 ? 4 : 3) : m_bOnArc ? (m_nSide == 1 ? 2 : 1) : 0;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    sync(m_dX, f.x);
    sync(m_dY, f.y);
    sync(m_dArcDiameter, f.arcDiameter);
    sync(m_dStartAngle, f.startAngle);
    sync(m_dFeedChangePlane, f.feedPlane);
    sync(m_dWorkSurface, f.workSurface);
    sync(m_dDepth, f.depth);
    sync(m_dHeight, f.height);
    sync(m_dAngle, f.angle);
    sync(m_dWidth, f.width);
    sync(m_nLineSpacing, f.lineSpacing);
    sync(m_strText, f.text);
    sync(m_strFont, f.font);
    sync(m_strContour, f.contour);
    sync(m_bItalic, f.italic);
    sync(m_bMirror, f.mirror);
    sync(m_bInsideOutline, f.insideOutline);
    sync(m_bTraverseAtFeedPlane, f.traverseAtFeedPlane);
    sync(m_bAreaClearEach, f.areaClearEach);
    sync(m_bVertical, f.vertical);
    sync(m_nJustify, f.justify);
    sync(m_nCharSet, f.charSet);
  });
  // A pick is treated like OK here, so the values entered so far survive it. The placement is
  // split up again: 4 gives the contour flag with side 1, 3 the same flag with side -1, and 0
  // clears both flags and the side.
  if (result != NC_DIALOG_CANCEL) {
    m_bTrueType = f.simpleFont ? 0 : 1;
    m_bOnArc = f.placement == 1 || f.placement == 2;
    m_bOnContour = f.placement == 3 || f.placement == 4;
    m_nSide = f.placement == 0 ? 0 : (f.placement == 2 || f.placement == 4) ? 1 : -1;
    SaveEngraveFont();
  }
  if (result == NC_DIALOG_PICK) SetUpPick(pDoc, f.nPickCode, pickRequest, promptId);
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_EngraveEx::Execute(CNcDocument* pDoc) { Run(pDoc, false, nullptr); }

// Serves both text forms. The wide form flag skips the checks and changes that belong to 8-bit
// text, and the wide text may be null even then, in which case the 8-bit text is engraved.
void CNC_EngraveEx::Run(CNcDocument* pDoc, bool wideForm, const char16_t* wideText) {
  if (!pMcn || !bEnabled || !CheckMachineType(this)) return;
  RegisterEngraveMessages();
  if (pDoc) pDoc->AddEstimateData(this);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!wideForm) {
    static const CCharset charsets;
    if (!charsets.IsKnown(m_nCharSet)) {
      m_nCharSet = 0;
      // Resetting an unknown character set changes the stored operation, so the document is marked
      // as modified.
      if (doc) doc->SetModifiedFlag(true);
    }
  }
  m_dTolerance = 0.001;
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedChangePlane;
  values.workSurface = m_dWorkSurface;
  values.checkFeeds = false;
  // The standard checks run with the feed check switched off. A non-zero result is a refusal, and
  // the method leaves before the offset or any path is set up.
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;
  if (!wideForm) {
    const int reduced = ReduceJustify(m_nJustify);
    // For 8-bit text a justification that cannot be folded into 10 to 12 stops the run. The wide
    // form hands its value to the text curve as it is.
    if (reduced < 10 || reduced > 12) {
      ShowErrorMessage(IDS_ENGRAVE_JUSTIFY);
      g_AbortFlag = true;
      return;
    }
    m_nJustify = reduced;
  }
  ApplyNcWorkOffset(pDoc, pMcn);
  // Trims the member itself, so the operation keeps the shortened text after the run.
  if (!wideForm) m_strText.Trim();
  // This call gets 8-bit text, so the wide form passes a fixed phrase in place of its own text.
  pMcn->Engrave(wideForm ? "Unicode text" : m_strText.GetString());

  CTextCurve engraver;
  if (m_bOnContour) {
    // Text along a contour cannot be vertical as well, so the option is cleared, in the operation
    // too. This has to come before the member is copied to the text curve below.
    m_bVertical = 0;
    CGeometry* contour = doc ? doc->FindGeometry(m_strContour.GetString(), CGeometry::kContour) : nullptr;
    // A missing document, an unknown name and geometry of another type end in the same refusal,
    // before any path is generated.
    if (!contour || contour->m_nType != CGeometry::kContour) {
      ShowErrorMessage(IDS_ENGRAVE_CONTOUR, m_strContour.GetString());
      g_AbortFlag = true;
      return;
    }
    engraver.m_pContour = contour;
    engraver.m_bAlongContour = 1;
  }
  if (wideText) engraver.SetTextW(wideText);
  else engraver.SetText(m_strText.GetString());
  engraver.SetFontName(m_strFont.GetString());
  engraver.m_ptOrigin = C3dPoint(m_dX, m_dY, 0.0);
  engraver.m_dArcDiameter = m_dArcDiameter;
  engraver.m_dStartAngle = m_dStartAngle;
  engraver.m_dAngle = m_dAngle;
  engraver.m_dWorkSurface = m_dWorkSurface;
  engraver.m_dDepth = m_dDepth;
  engraver.m_dWidth = m_dWidth;
  engraver.m_dFeedChangePlane = m_dFeedChangePlane;
  engraver.m_dTolerance = m_dTolerance;
  engraver.m_bInsideOutline = m_bInsideOutline;
  engraver.m_bAreaClear = m_bAreaClearEach;
  engraver.m_bTravelOnFeedPlane = m_bTraverseAtFeedPlane;
  engraver.m_dHeight = m_dHeight;
  engraver.m_nJustify = m_nJustify;
  // The side as Edit stores it: 1 for one side, -1 for the other and 0 for straight text.
  engraver.m_nDirection = m_nSide;
  engraver.m_nLineSpacing = m_nLineSpacing;
  engraver.m_nCharset = m_nCharSet;
  engraver.m_bVertical = m_bVertical;
  engraver.m_bMirror = m_bMirror;
  engraver.m_bItalic = m_bItalic;
  engraver.m_bOnArc = m_bOnArc;
  // The text curve asks for a stroke font where the operation stores a TrueType flag, so the value
  // is turned round.
  engraver.m_bStrokeFont = m_bTrueType ? 0 : 1;
  engraver.Generate(pDoc);
}

// ---------------------------------------------------------------------------
// CNC_EngraveExW

CNC_EngraveExW::CNC_EngraveExW(double feedPlane, double workSurface, double depth)
    : CNC_EngraveEx(feedPlane, workSurface, depth) {
  // Set after the base constructor has applied the saved font, so a new Unicode record starts with
  // TrueType even if the setting names a stroke font.
  m_bTrueType = 1;
}

CNC_EngraveExW::CNC_EngraveExW(const CNC_EngraveExW& other) : CNC_EngraveEx(other) {
  // SetText reports a failed allocation by its result. A constructor cannot return one, so it is
  // turned into an exception; otherwise the copy would silently lack its text.
  if (other.m_pszText && !SetText(other.m_pszText)) throw std::bad_alloc();
}

CNC_EngraveExW::~CNC_EngraveExW() { ClearText(); }

void CNC_EngraveExW::ClearText() {
  delete[] m_pszText;
  m_pszText = nullptr;
}

// The old text is deleted first, so the argument must not point into it. A null text counts as
// success and leaves none. After a failed allocation there is no text either, and the result is
// false.
bool CNC_EngraveExW::SetText(const char16_t* text) {
  ClearText();
  if (!text) return true;
  const size_t n = WideLength(text);
  m_pszText = new (std::nothrow) char16_t[n + 1];
  if (!m_pszText) return false;
  // Copies n + 1 units, so the closing zero comes along.
  std::copy(text, text + n + 1, m_pszText);
  return true;
}

CNC_Data* CNC_EngraveExW::Clone() { return CloneOperation(*this); }

void CNC_EngraveExW::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const size_t n = WideLength(m_pszText);
    // The text is stored as a count without the closing zero, followed by 16-bit units and then
    // the base record. A missing text is stored as a count of 0, the same as an empty one.
    ar << static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) ar << static_cast<WORD>(m_pszText[i]);
    CNC_EngraveEx::Serialize(ar);
    return;
  }
  uint32_t count = 0;
  ar >> count;
  // Read unit by unit: a damaged count runs into the end of the archive
  // before it can ask for an outsized block. The text is replaced only
  // once the whole record has been read.
  std::u16string text;
  for (uint32_t i = 0; i < count; ++i) {
    WORD unit = 0;
    ar >> unit;
    text.push_back(static_cast<char16_t>(unit));
  }
  CNC_EngraveEx::Serialize(ar);
  ClearText();
  // A count of 0 leaves the pointer null, so Run then falls back to the 8-bit text of the base
  // record. Otherwise the closing zero, which the archive does not hold, is added.
  if (count != 0) {
    m_pszText = new char16_t[count + 1];
    std::copy(text.begin(), text.end(), m_pszText);
    m_pszText[count] = 0;
  }
}

void CNC_EngraveExW::FillRecord(ENGRAVETEXTDATA& r, uint32_t owner) const {
  // The zeros matter beyond the fields that are not set below: the text is copied without its
  // terminator and relies on the cleared buffer for it.
  std::memset(&r, 0, sizeof r);
  r.nSize = sizeof r;
  r.nOwn8 = static_cast<uint32_t>(m_nLineSpacing);
  r.nJustify = m_nJustify;
  r.nDirection = m_nSide;
  r.bItalic = m_bItalic;
  r.bMirror = m_bMirror;
  r.bVertical = m_bVertical;
  r.bInsideOutline = m_bInsideOutline;
  r.bTravelOnFeedPlane = m_bTraverseAtFeedPlane;
  r.bAreaClear = m_bAreaClearEach;
  r.bStrokeFont = m_bTrueType ? 0 : 1;
  r.nOwn52 = 1;
  r.bOnArc = m_bOnArc;
  r.bAlongContour = m_bOnContour;
  r.dX = m_dX;
  r.dY = m_dY;
  r.dArcDiameter = m_dArcDiameter;
  r.dStartAngle = m_dStartAngle;
  r.dFeedChangePlane = m_dFeedChangePlane;
  r.dWorkSurface = m_dWorkSurface;
  r.dDepth = m_dDepth;
  r.dHeight = m_dHeight;
  r.dAngle = m_dAngle;
  r.dWidth = m_dWidth;
  if (m_pszText) {
    // At most 1,023 units; a surrogate pair is never split.
    size_t n = std::min(WideLength(m_pszText), static_cast<size_t>(kMaxTextUnits));
    // When the text is cut and the last unit kept is the first half of a pair, that unit is
    // dropped. Of 1,100 units with 0xD83D in place 1,023, only 1,022 are copied. A text that fits
    // is not touched.
    if (n > 0 && n < WideLength(m_pszText) && (m_pszText[n - 1] & 0xFC00) == 0xD800) --n;
    std::copy(m_pszText, m_pszText + n, r.szText);
  } else {
    PutName(r.szText, m_strText);
  }
  // Just one of the two font fields is filled and the other stays empty. TakeRecord chooses
  // between them by the same stroke font flag.
  if (m_bTrueType) PutName(r.szFaceName, m_strFont);
  else PutName(r.szStrokeFont, m_strFont);
  PutName(r.szContour, m_strContour);
  r.nCharset = m_nCharSet;
  r.hOwner = owner;
}

void CNC_EngraveExW::TakeRecord(const ENGRAVETEXTDATA& r) {
  m_nLineSpacing = static_cast<int32_t>(r.nOwn8);
  m_nJustify = r.nJustify;
  m_nSide = r.nDirection;
  m_bItalic = r.bItalic;
  m_bMirror = r.bMirror;
  m_bVertical = r.bVertical;
  m_bInsideOutline = r.bInsideOutline;
  m_bTraverseAtFeedPlane = r.bTravelOnFeedPlane;
  m_bAreaClearEach = r.bAreaClear;
  // The font type has to be set before the font name is read further down, as it decides which of
  // the two name fields is used.
  m_bTrueType = r.bStrokeFont == 0 ? 1 : 0;
  m_bOnArc = r.bOnArc;
  m_bOnContour = r.bAlongContour;
  m_dX = r.dX;
  m_dY = r.dY;
  m_dArcDiameter = r.dArcDiameter;
  m_dStartAngle = r.dStartAngle;
  m_dFeedChangePlane = r.dFeedChangePlane;
  m_dWorkSurface = r.dWorkSurface;
  m_dDepth = r.dDepth;
  m_dHeight = r.dHeight;
  m_dAngle = r.dAngle;
  m_dWidth = r.dWidth;
  m_nCharSet = r.nCharset;
  m_strFont = m_bTrueType ? TakeName(r.szFaceName) : TakeName(r.szStrokeFont);
  m_strContour = TakeName(r.szContour);
  // One extra zero unit closes the text even if the record's field is full. SetText needs that end
  // mark to find the length.
  char16_t text[std::size(r.szText) + 1] = {};
  std::memcpy(text, r.szText, sizeof r.szText);
  if (!SetText(text)) ShowOutOfMemoryMessage();
}

int CNC_EngraveExW::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterEngraveMessages();
  IOperationSettings& settings = GetOperationSettings();
  const int unicodeWasOn = settings.GetUnicodeEnable();
  // Without the Unicode program the user may go on with 8-bit text. Refusing the question ends the
  // edit before anything has changed.
  if (CUnicodeDialogs::GetProgramPath().IsEmpty()) {
    if (AskQuestion(IDS_ENGRAVE_NEEDS_UNICODE, MB_YESNO) != IDYES) return NC_DIALOG_CANCEL;
    // The converted text goes into the base member, which the 8-bit dialog edits. The wide text is
    // kept until that dialog is accepted; a cancel therefore leaves it in place, and it is still
    // what Execute engraves.
    if (m_pszText) WideToCString(m_pszText, m_strText);
    const int result = CNC_EngraveEx::Edit(pDoc, pickRequest, promptId, bNew);
    // The text edited in the 8-bit dialog is the one engraved from now on.
    if (result != NC_DIALOG_CANCEL) ClearText();
    return result;
  }
  // The setting is switched on for the length of the dialog and switched off again at the end if
  // it was off before. The return above happens before this line and needs no restoring.
  if (!unicodeWasOn) settings.SetUnicodeEnable(1);
  SetExpressionDocument(pDoc);
  TakePick(pDoc);
  ENGRAVETEXTDATA record;
  int result = NC_DIALOG_CANCEL;
  {
    // The handle stands for the document in the record and belongs to this inner block, so it is
    // gone before the results are taken over. The record's owner value must not be used after
    // that.
    CScopedHandle owner(pDoc, sizeof(void*), kUnicodeDocumentHandle);
    FillRecord(record, static_cast<uint32_t>(owner.Get()));
    CUnicodeDialogs dialogs;
    result = dialogs.EngraveText(&record);
  }
  // As in the 8-bit dialog, a pick also takes over the values, so they are there when the dialog
  // opens again. The font is saved after TakeRecord, because it is read from the members.
  if (result != NC_DIALOG_CANCEL) {
    TakeRecord(record);
    SaveEngraveFont();
  }
  if (result == NC_DIALOG_PICK) SetUpPick(pDoc, static_cast<int>(record.nPickRequest), pickRequest, promptId);
  if (!unicodeWasOn) settings.SetUnicodeEnable(0);
  return result;
}

// A null wide text is allowed here, for instance after an edit in the 8-bit dialog. Run then
// engraves the base text but still skips the trimming and the character set check.
void CNC_EngraveExW::Execute(CNcDocument* pDoc) { Run(pDoc, true, m_pszText); }
