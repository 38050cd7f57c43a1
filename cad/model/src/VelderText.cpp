#include "cadmodel/VelderText.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "EntityCommon.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "display/C3dView.h"
#include "display/StrokeFont.h"
#include "norvat/StringUtils.h"
#include "toolpath/Affine.h"

using namespace velder;

namespace {

// Texts of drawings saved before this moment (local time) hold alignments
// that refer to the first line's baseline.
CTime OldAlignmentLimit() { return CTime(2000, 10, 10, 12, 0, 0); }

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kStepTolerance = 0.00001;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

// Column 0 left, 1 centre, 2 right and row 0 top, 1 middle, 2 bottom of
// the alignments 1-9; -1 for any other code.
int Column(int alignment) { return alignment >= 1 && alignment <= 9 ? (alignment - 1) % 3 : -1; }
int Row(int alignment) { return alignment >= 1 && alignment <= 9 ? (alignment - 1) / 3 : -1; }

// Puts the text's weight, italic and underline into the style's record for
// the life of the object, then leaves the style with weight 700 or 400 and
// italic and underline as 0 or 1 of what they were.
class CStyleFlags {
 public:
  CStyleFlags(CTextStyle* style, int bold, int italic, int underline) : m_pStyle(style) {
    LOGFONT lf = style->GetLogFont();
    m_bBold = lf.lfWeight >= kBoldWeight;
    m_byItalic = lf.lfItalic ? 1 : 0;
    m_byUnderline = lf.lfUnderline ? 1 : 0;
    lf.lfWeight = bold ? kBoldWeight : kNormalWeight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    style->SetLogFont(lf);
  }
  ~CStyleFlags() {
    LOGFONT lf = m_pStyle->GetLogFont();
    lf.lfWeight = m_bBold ? kBoldWeight : kNormalWeight;
    lf.lfItalic = m_byItalic;
    lf.lfUnderline = m_byUnderline;
    m_pStyle->SetLogFont(lf);
  }
  CStyleFlags(const CStyleFlags&) = delete;
  CStyleFlags& operator=(const CStyleFlags&) = delete;

 private:
  CTextStyle* m_pStyle;
  bool m_bBold;
  BYTE m_byItalic;
  BYTE m_byUnderline;
};

// The names of the stroke fonts already reported, folded to lower case.
std::mutex g_reportedLock;
std::set<std::string>& ReportedFonts() {
  static std::set<std::string> names;
  return names;
}

void ReplaceFirst(CString& text, const char* name, const CString& value) {
  std::string& s = text.str();
  const size_t at = s.find(name);
  if (at != std::string::npos) s.replace(at, std::strlen(name), value.GetString());
}

}  // namespace

namespace velder {

CString FormatDrawingTime(const CTime& time, TimeForm form) {
  switch (form) {
    case TimeForm::kShortDate: return time.Format("%m/%d/%y");
    case TimeForm::kLongDate: return time.Format("%A, %B %d, %Y");
    case TimeForm::kTime: break;
  }
  return time.Format("%H:%M:%S");
}

void ReportStrokeFontOnce(unsigned id, const char* fontName) {
  CString folded(fontName ? fontName : "");
  folded.MakeLower();
  {
    const std::lock_guard<std::mutex> lock(g_reportedLock);
    if (!ReportedFonts().insert(folded.GetString()).second) return;
  }
  ErrorMessage(id, fontName ? fontName : "");
}

StrokeFontMessageHook InstallStrokeFontMessages() { return SetStrokeFontMessageHook(&ReportStrokeFontOnce); }

void ForgetStrokeFontMessages() {
  const std::lock_guard<std::mutex> lock(g_reportedLock);
  ReportedFonts().clear();
}

}  // namespace velder

IMPLEMENT_SERIAL(CVelderText, CObject, 0)

// ---- Construction ------------------------------------------------------------

CVelderText::CVelderText() : CVelderData(nullptr, nullptr, -1, kStateLive) { Reset(); }

CVelderText::CVelderText(const C3dPoint& point, const char* text, int angle, int packed)
    : CVelderData(nullptr, nullptr, -1, kStateLive), m_ptInsert(point) {
  Reset();
  std::string s = text ? text : "";
  for (size_t at = s.find("\\n"); at != std::string::npos; at = s.find("\\n", at + 1)) s.replace(at, 2, "\n");
  m_strText = CString(std::move(s));
  m_dHeight = kDefaultHeight;
  m_dWidthFactor = kDefaultWidthFactor;
  m_nAngle = angle;
  SetPacked(packed);
}

CVelderText::CVelderText(const CVelderText& other) : CVelderData(other) { CopyFrom(other); }

CVelderText& CVelderText::operator=(const CVelderText& other) {
  if (this == &other) return *this;
  AssignBaseFields(*this, other);
  CopyFrom(other);
  return *this;
}

CVelderText::~CVelderText() = default;

void CVelderText::CopyFrom(const CVelderText& other) {
  m_ptInsert = other.m_ptInsert;
  m_pStyle = other.m_pStyle;
  m_strText = other.m_strText;
  m_nAngle = other.m_nAngle;
  m_nAlignment = other.m_nAlignment;
  m_byItalic = other.m_byItalic;
  m_byUnderline = other.m_byUnderline;
  m_byBold = other.m_byBold;
  m_bySpare = other.m_bySpare;
  m_extent = other.m_extent;
  m_dHeight = other.m_dHeight;
  m_dWidthFactor = other.m_dWidthFactor;
  m_dLastLineHeight = other.m_dLastLineHeight;
  m_pFont = nullptr;
  m_bTrueTypeHeld = false;
}

CVelderData* CVelderText::CreateCopy() const { return new (std::nothrow) CVelderText(*this); }

// ---- Archive ---------------------------------------------------------------------

void CVelderText::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const bool stroke = IsStrokeStyle() != 0;
    const BYTE flags = static_cast<BYTE>((m_byBold ? 1 : 0) | (stroke ? 2 : 0) | (m_bySpare ? 4 : 0));
    ar << m_strText;
    ar << m_pStyle;
    ar << m_nAngle << m_nAlignment << flags << m_byItalic << m_byUnderline;
    ar << (stroke ? m_dHeight : m_dHeight * kPointsPerMm) << m_dWidthFactor;
    m_extent.low.Serialize(ar);
    m_extent.high.Serialize(ar);
    m_ptInsert.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  CString text;
  CTextStyle* style = nullptr;
  int32_t angle = 0, alignment = 0;
  BYTE flags = 0, italic = 0, underline = 0;
  double height = 0.0, widthFactor = 0.0;
  C3dPoint low, high, insert;
  ar >> text >> style >> angle >> alignment >> flags >> italic >> underline >> height >> widthFactor;
  low.Serialize(ar);
  high.Serialize(ar);
  insert.Serialize(ar);
  CVelderData::Serialize(ar);
  if (!(flags & 2) && !(style && style->IsStroke())) height /= kPointsPerMm;
  if (const auto* doc = dynamic_cast<const IVelderDocument*>(ar.m_pDocument)) {
    const int64_t stamp = doc->GetSaveStamp();
    if (stamp != 0 && stamp < OldAlignmentLimit().GetTime()) alignment += 9;
  }
  m_strText = text;
  m_pStyle = style;
  m_nAngle = angle;
  m_nAlignment = alignment;
  m_byBold = (flags & 1) ? 1 : 0;
  m_bySpare = (flags & 4) ? 1 : 0;
  m_byItalic = italic;
  m_byUnderline = underline;
  m_dHeight = height;
  m_dWidthFactor = widthFactor;
  m_extent.low = low;
  m_extent.high = high;
  m_ptInsert = insert;
  m_pFont = nullptr;
  m_bTrueTypeHeld = false;
}

// ---- Entity interface ------------------------------------------------------------

C3dRect CVelderText::BoxSpan() const {
  C3dRect box = m_extent;
  box.RotateRect(GetAngle(), m_ptInsert);
  return box;
}

C3dRect CVelderText::GetExtent() const { return BoxSpan(); }

void CVelderText::SetAttributes(double /*width*/, CLineType* /*lineType*/, CVelderLayer* layer, int colour) {
  SetLayer(layer);
  SetColour(colour);
}

void CVelderText::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = 0.0;
  lineType = nullptr;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderText::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderText::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsLive() || !IsVisible()) return;
  view->DrawGrip(PlaceOnDevice(view, transform, m_ptInsert));
}

int CVelderText::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  return NearPosition(m_ptInsert, distance, cursor, found);
}

int CVelderText::PointNear(const C3dPoint& p, double* distance) const {
  if (!distance) return 0;
  const double gap = std::fabs(m_ptInsert.Distance(p));
  if (!(gap < *distance)) return 0;
  *distance = gap;
  return 1;
}

int CVelderText::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_ptInsert, kPickStart}}, p, distance));
  return GetPick();
}

int CVelderText::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(FenceAccepts(fence, inside, m_ptInsert) ? kPickAll : 0);
  return GetPick();
}

int CVelderText::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_ptInsert, kPickStart}}, window, whole, BoxSpan()));
  return GetPick();
}

void CVelderText::Stretch(const C3dPoint& p, int mode) {
  if (!(GetPick() & kPickStart) && !(mode & kStretchWhole)) return;
  C3dPoint offset = p;
  if (mode & kStretchToPoint) offset = C3dPoint(p.x - m_ptInsert.x, p.y - m_ptInsert.y, p.z - m_ptInsert.z);
  m_ptInsert.Translate(offset.x, offset.y, offset.z);
  m_extent.low.Translate(offset.x, offset.y, offset.z);
  m_extent.high.Translate(offset.x, offset.y, offset.z);
}

void CVelderText::Transform(const CAffine* transform) {
  if (!transform) return;
  m_ptInsert.Transform(*transform);
  int angle = m_nAngle + RotationTenths(transform->Angle);
  const double scale = transform->GetScale();
  const double height = std::fabs(scale) * m_dHeight;
  int alignment = m_nAlignment;
  if (scale < 0) {
    alignment = MirrorAlignment(alignment, false);
    angle = 5400 - angle;
  }
  m_nAngle = NormaliseAngle(angle);
  SetHeight(height);
  SetAlignment(alignment);
}

// ---- Angles and alignments ---------------------------------------------------------

int CVelderText::RotationTenths(double radians) { return 10 * static_cast<int>(std::trunc(radians * kDegrees)); }

int CVelderText::NormaliseAngle(int a) {
  if (a > 3600) return ((a - 3601) % 3600) + 1;
  if (a < 0) return a + 3600 + 3600 * ((-a - 1) / 3600);
  return a;
}

int CVelderText::MirrorAlignment(int alignment, bool selecting) {
  static constexpr int kMirrored[10] = {3, 3, 2, 1, 6, 5, 4, 9, 8, 7};
  if (alignment >= 1 && alignment <= 9) return kMirrored[alignment];
  if (selecting && alignment >= 10 && alignment <= 12) return 22 - alignment;
  return 3;
}

double CVelderText::GetAngle() const { return m_nAngle / 10.0 * kRadians; }

int CVelderText::SetAngle(double radians) {
  m_nAngle = static_cast<int32_t>(std::trunc(radians * 10.0 / kRadians));
  return m_nAngle;
}

int CVelderText::IsLeft() const { return Column(m_nAlignment) == 0; }
int CVelderText::IsCentre() const { return Column(m_nAlignment) == 1; }
int CVelderText::IsRight() const { return Column(m_nAlignment) == 2; }
int CVelderText::IsTop() const { return Row(m_nAlignment) == 0; }
int CVelderText::IsMiddle() const { return Row(m_nAlignment) == 1; }
int CVelderText::IsBottom() const { return Row(m_nAlignment) == 2; }

int CVelderText::AlignLeft() {
  if (IsCentre()) m_nAlignment -= 1;
  else if (IsRight()) m_nAlignment -= 2;
  else return 0;
  return 1;
}

int CVelderText::AlignRight() {
  if (IsLeft()) m_nAlignment += 2;
  else if (IsCentre()) m_nAlignment += 1;
  else return 0;
  return 1;
}

int CVelderText::AlignCentre() {
  if (IsLeft()) m_nAlignment += 1;
  else if (IsRight()) m_nAlignment -= 1;
  else return 0;
  return 1;
}

int CVelderText::AlignTop() {
  if (IsMiddle()) m_nAlignment -= 3;
  else if (IsBottom()) m_nAlignment -= 6;
  else return 0;
  return 1;
}

int CVelderText::AlignMiddle() {
  if (IsTop()) m_nAlignment += 3;
  else if (IsBottom()) m_nAlignment -= 3;
  else return 0;
  return 1;
}

int CVelderText::AlignBottom() {
  if (IsTop()) m_nAlignment += 6;
  else if (IsMiddle()) m_nAlignment += 3;
  else return 0;
  return 1;
}

int CVelderText::GetPacked() const {
  return (m_nAlignment & 0xF) | (m_byBold ? 0x10 : 0) | (m_byItalic ? 0x20 : 0) | (m_byUnderline ? 0x40 : 0);
}

void CVelderText::SetPacked(int packed) {
  m_nAlignment = packed & 0xF;
  m_byBold = (packed & 0x10) ? 1 : 0;
  m_byItalic = (packed & 0x20) ? 1 : 0;
  m_byUnderline = (packed & 0x40) ? 1 : 0;
}

// ---- Class operations ------------------------------------------------------------------

void CVelderText::Reset() {
  m_dHeight = 0.0;
  m_dWidthFactor = 1.0;
  m_pStyle = nullptr;
  m_dLastLineHeight = 0.0;
  m_dStepX = m_dStepY = 0.0;
  m_pFont = nullptr;
  m_bTrueTypeHeld = false;
  m_nAngle = 0;
  m_nAlignment = 0;
  m_byItalic = m_byUnderline = m_byBold = m_bySpare = 0;
  m_extent.low = m_extent.high = C3dPoint(0.0, 0.0, 0.0);
}

void CVelderText::ClearText() { m_strText.Empty(); }

int CVelderText::GetLineCount() const { return CStringUtils::GetLineCount(m_strText.c_str()); }

void CVelderText::SetTextStyle(CTextStyle* style, CVelderLayer* layer) {
  SetLayer(layer);
  m_pStyle = style;
  if (!style) return;
  m_dHeight = style->GetSize();
  if (style->IsStroke()) m_dWidthFactor = kDefaultWidthFactor;
}

void CVelderText::MarkStyleUsed() {
  if (m_pStyle) m_pStyle->SetInUse(1);
}

void CVelderText::GetLineStep(double* dx, double* dy) const {
  if (dx) *dx = m_dStepX;
  if (dy) *dy = m_dStepY;
}

int CVelderText::IsStrokeStyle() const { return m_pStyle && m_pStyle->IsStroke() ? 1 : 0; }

int CVelderText::GetLogFont(LOGFONT* logFont) {
  if (!m_pStyle || m_pStyle->IsStroke()) return 0;
  const CStyleFlags flags(m_pStyle, m_byBold, m_byItalic, m_byUnderline);
  if (logFont) *logFont = m_pStyle->GetLogFont();
  return 1;
}

void CVelderText::SetStyleEx(CTextStyle* style, int takeHeight) {
  m_pStyle = style;
  if (takeHeight && style) m_dHeight = style->GetSize();
}

int CVelderText::HitTest(const C3dPoint& p) const {
  C3dPoint q = p;
  q.RotatePoint(-GetAngle(), m_ptInsert);
  return m_extent.Contains(q) ? 1 : 0;
}

void CVelderText::ExpandVariables(CVelderSettings* application) {
  ExpandVariablesAt(application, CTime::GetCurrentTime());
}

void CVelderText::ExpandVariablesAt(CVelderSettings* application, const CTime& now) {
  if (application) {
    ReplaceFirst(m_strText, "$USERNAME", application->GetUserName());
    ReplaceFirst(m_strText, "$COMPANYNAME", application->GetUserCompany());
  }
  ReplaceFirst(m_strText, "$date", FormatDrawingTime(now, TimeForm::kShortDate));
  ReplaceFirst(m_strText, "$DATE", FormatDrawingTime(now, TimeForm::kLongDate));
  ReplaceFirst(m_strText, "$TIME", FormatDrawingTime(now, TimeForm::kTime));
  ReplaceFirst(m_strText, "$time", FormatDrawingTime(now, TimeForm::kTime));
}

void CVelderText::GrowExtent(int first, const C3dPoint& size) {
  const double w = size.x, h = size.y;
  const int column = Column(m_nAlignment), row = Row(m_nAlignment);
  if (first) {
    m_extent.low = m_ptInsert;
    m_extent.high = C3dPoint(m_ptInsert.x + w, m_ptInsert.y + h, m_ptInsert.z);
    const double sx = column == 1 ? -w / 2 : column == 2 ? -w : 0.0;
    const double sy = row == 0 ? -h : row == 1 ? -h / 2 : 0.0;
    m_extent.low.Translate(sx, sy, 0.0);
    m_extent.high.Translate(sx, sy, 0.0);
    return;
  }
  if (column < 0) return;
  const double d = w - m_extent.Width();
  if (d > 0) {
    if (column == 0) m_extent.high.x += d;
    else if (column == 1) m_extent.low.x -= d / 2, m_extent.high.x += d / 2;
    else m_extent.low.x -= d;
  }
  if (row == 0) m_extent.low.y -= h;
  else if (row == 1) m_extent.low.y -= h / 2, m_extent.high.y += h / 2;
  else m_extent.high.y += h;
}

// ---- Font selection and drawing ------------------------------------------------------------

CFont* CVelderText::SelectDefaultFace(C3dView* view, double height, int angle, COLORREF colour, int alignment,
                                      double* lineHeight, double* dx, double* dy) {
  LOGFONT lf{};
  std::strncpy(lf.lfFaceName, "Arial", sizeof(lf.lfFaceName) - 1);
  lf.lfWeight = m_byBold ? kBoldWeight : kNormalWeight;
  lf.lfItalic = m_byItalic;
  lf.lfUnderline = m_byUnderline;
  return view->SelectTrueTypeFont(height, angle, colour, alignment, &lf, lineHeight, dx, dy);
}

double CVelderText::SelectFont(C3dView* view, const CAffine* transform, double* dx, double* dy, int mode,
                               int colour, int printing) {
  if (!m_pStyle || !view) return 3.0;
  const CStyleFlags flags(m_pStyle, m_byBold, m_byItalic, m_byUnderline);
  if (m_dHeight <= 0) m_dHeight = kDefaultHeight;
  if (m_dWidthFactor <= 0) m_dWidthFactor = kDefaultWidthFactor;

  int angle = m_nAngle;
  double scale = 1.0, height = m_dHeight;
  if (transform) {
    angle += RotationTenths(transform->Angle);
    scale = transform->GetScale();
    height = std::fabs(scale) * height;
  }
  int alignment = m_nAlignment;
  if (scale < 0) {
    alignment = MirrorAlignment(alignment, true);
    angle = 5400 - angle;
  }
  if (view->m_bRotated) angle += 900;
  angle = NormaliseAngle(angle);
  const COLORREF rgb = mode == kDrawHighlight ? kHighlightColour : GetEffectiveColour(colour, printing);

  double lineHeight = 0.0, stepX = 0.0, stepY = 0.0;
  if (m_pStyle->IsStroke()) {
    // A font that cannot be loaded has been reported by the device's
    // message hook; the text then goes out in the default face so that it
    // stays visible and measurable. Choosing another font file is the text
    // dialogs' business, never a drawing's.
    CViewStrokeFont* font = view->SelectStrokeFont(height, m_dWidthFactor, angle, static_cast<int>(rgb), alignment,
                                                   m_byBold, m_byItalic, m_pStyle->GetFontFileName().c_str(),
                                                   lineHeight, stepX, stepY);
    if (font) {
      m_pFont = font;
      m_bTrueTypeHeld = false;
    } else {
      m_pFont = SelectDefaultFace(view, height, angle, rgb, alignment, &lineHeight, &stepX, &stepY);
      m_bTrueTypeHeld = true;
    }
  } else {
    LOGFONT lf = m_pStyle->GetLogFont();
    m_pFont = view->SelectTrueTypeFont(height, angle, rgb, alignment, &lf, &lineHeight, &stepX, &stepY);
    m_bTrueTypeHeld = true;
  }
  if (std::fabs(stepX) <= kStepTolerance) stepX = 0.0;
  if (std::fabs(stepY) <= kStepTolerance) stepY = 0.0;
  if (dx) *dx = stepX;
  if (dy) *dy = stepY;
  return lineHeight;
}

void CVelderText::ReleaseFont(C3dView* view) {
  if (view && m_bTrueTypeHeld) view->RestoreFont(static_cast<CFont*>(m_pFont));
  m_pFont = nullptr;
  m_bTrueTypeHeld = false;
}

void CVelderText::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  if (mode == kDrawXor) {
    C3dPoint corners[4] = {m_extent.BottomLeft(), m_extent.TopLeft(), m_extent.TopRight(), m_extent.BottomRight()};
    for (C3dPoint& c : corners) {
      c.RotatePoint(GetAngle(), m_ptInsert);
      c = PlaceOnDevice(view, transform, c);
    }
    const CEntityPen pen(view, *this, mode, printing, colour, nullptr, 0.0);
    view->MoveTo(corners[0]);
    for (int i = 1; i <= 4; ++i) view->LineTo(corners[i % 4]);
    return;
  }
  // A text measures itself while it is drawn: the font selection, the
  // conversion of old alignments and the extent change the object.
  auto* self = const_cast<CVelderText*>(this);
  self->SelectFont(view, transform, &self->m_dStepX, &self->m_dStepY, mode, colour, printing);
  const C3dPoint step(m_dStepX, m_dStepY, 0.0);
  C3dPoint position = PlaceOnDevice(view, transform, m_ptInsert);
  const int n = GetLineCount();
  auto move = [&position, &step](double k) { position.Translate(k * step.x, k * step.y, 0.0); };
  if (m_nAlignment >= 1 && m_nAlignment <= 3) {
    move(-1.0);
  } else if (m_nAlignment >= 4 && m_nAlignment <= 6) {
    move(n * 0.5 - 1.0);
  } else if (m_nAlignment >= 7 && m_nAlignment <= 9) {
    move(n - 1.0);
  } else if (m_nAlignment >= 10 && m_nAlignment <= 12) {
    // The first line stays where it was; the insertion point becomes the
    // last line's baseline.
    self->m_ptInsert.Translate(-(n - 1.0) * step.x, -(n - 1.0) * step.y, 0.0);
    self->m_nAlignment -= 3;
  }
  const bool measure = !transform && !view->m_bRotated;
  const bool outline = m_pStyle && m_pStyle->IsOutline();
  CString line;
  for (int k = 0; CStringUtils::GetLine(m_strText.c_str(), k, line); ++k) {
    const C3dPoint size = view->DrawText(position, line, mode != kDrawMeasure, outline);
    self->m_dLastLineHeight = size.y;
    if (measure) self->GrowExtent(k == 0, size);
    move(-1.0);
  }
  self->ReleaseFont(view);
}
