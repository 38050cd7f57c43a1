/*
 * Draws sample text in stroke fonts through a device context, and fills combo boxes with TrueType
 * families or stroke-font files. For a preview, DrawStrokePreview loads the font file, sets its
 * attributes and then calls DrawText, which needs both. Families pass from their source through
 * FontFamilyCallback to AddFamily, which works on the combo box and type mask that FillComboBox
 * has stored in the object.
 */
#include "engraving/EngraveFont.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/DeviceContext.h"
#include "core/DialogItems.h"
#include "norvatui/EnumFontFamily.h"

namespace tessaly_plugin {

namespace {

// Points on a cubic Bézier from the pen position through the two control
// points to the end; the device context draws lines only.
constexpr int kBezierSteps = 12;

void PolyBezierTo(CDC& dc, const POINT (&p)[3]) {
  // The start is read before the loop, because each LineTo moves the current position.
  const POINT start = dc.GetCurrentPosition();
  for (int i = 1; i <= kBezierSteps; ++i) {
    const double t = static_cast<double>(i) / kBezierSteps;
    const double u = 1.0 - t;
    // The four weights add up to 1. Half way, at t = 0.5, they are 0.125, 0.375, 0.375 and 0.125;
    // at the last step only d is left, so the curve ends on p[2] and the next stroke joins it.
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    const double x = a * start.x + b * p[0].x + c * p[1].x + d * p[2].x;
    const double y = a * start.y + b * p[0].y + c * p[1].y + d * p[2].y;
    dc.LineTo(static_cast<int>(x), static_cast<int>(y));
  }
}

bool EndsWithStrk(const std::string& name) {
  constexpr std::string_view ext = ".strk";
  // The name has to be longer than the extension: ".strk" alone is refused, while "Gothic.STRK"
  // passes, as letter case is ignored.
  if (name.size() <= ext.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) != ext[i]) return false;
  return true;
}

}  // namespace

// ---- The stroke font's drawing ----

void CTessalyFont::DrawText(CDC* pDC, const char* text, const RECT& rect) {
  if (!pDC || !text) return;
  const int oldRop = pDC->SetROP2(R2_COPYPEN);
  CPen pen(PS_SOLID, m_bBold ? 2 : 1, m_crColour);
  CPen* oldPen = pDC->SelectObject(&pen);

  double xs, ys;
  GetXYscale(xs, ys);
  const C3dPoint extent = GetTextExtent(text);
  const double b = m_nState == 8 ? m_dBaseline * ys : 0.0;
  POINT anchor{rect.left, rect.bottom};
  double a = 0.0;
  // The remainder picks the horizontal alignment: 10 gives 1 and starts at the left edge, 11 gives
  // 2 and centres, 12 gives 0 and ends at the right edge.
  switch (m_nAlign % 3) {
    case 0: anchor.x = rect.right; a = -extent.x; break;
    case 2: anchor.x = (rect.left + rect.right) / 2; a = -0.5 * extent.x; break;
    default: break;
  }
  const double f = m_bBold ? 1.1 : 1.0;
  auto at = [&](double x, double y) { return POINT{static_cast<int>(anchor.x + a + x), static_cast<int>(anchor.y + y)}; };

  double c = 0.0;
  pDC->MoveTo(at(0, 0));
  const CTessalyChar* previous = nullptr;
  int previousCode = -1;
  for (const char* s = text; *s; ++s) {
    const int code = static_cast<unsigned char>(*s);
    // A character's advance is added when the next one begins, so the last character brings no
    // trailing gap. After a space nothing is added, because the space has already moved c by its
    // own advance.
    if (s != text && previousCode != ' ') {
      const double w = previous ? previous->m_nWidth : static_cast<double>(static_cast<int>(m_dMissingAdvance));
      c += xs * (m_dCharGap * f + w);
      pDC->MoveTo(at(c, 0));
    }
    CTessalyChar* ch = code == ' ' ? nullptr : GetChar(code);
    if (code == ' ') {
      c += m_dSpaceAdvance * xs;
      pDC->MoveTo(at(c, 0));
    } else if (ch) {
      POINT bezier[3];
      int collected = 0;
      for (const CTessalyChar::Point& p : ch->m_points) {
        double x = c + p.x * xs;
        if (m_bItalic) x += p.y * m_dSlant * ys;
        // Font points count upwards and device points downwards, hence the minus. The slant above
        // moves a point sideways in proportion to its height.
        const POINT q = at(x, b - p.y * ys);
        switch (p.type) {
          case quadrel::kStrokeMoveTo: pDC->MoveTo(q); break;
          case quadrel::kStrokeLineTo: pDC->LineTo(q); break;
          case quadrel::kStrokeBezier:
            // Curve points come in threes, two controls and an end; nothing is drawn until the
            // third has arrived.
            bezier[collected++] = q;
            if (collected == 3) {
              PolyBezierTo(*pDC, bezier);
              collected = 0;
            }
            break;
          default: break;
        }
      }
    } else {
      // A missing character: an open box hanging below the baseline.
      const double right = c + m_dMissingAdvance * xs;
      const double h = 0.5 * m_dBoxHeight * ys;
      const double k = m_bItalic ? (static_cast<int>(m_dBoxHeight) / 2) * m_dSlant * ys : 0.0;
      auto corner = [&](double x, double y) {
        return POINT{static_cast<int>(anchor.x + a + x), static_cast<int>(anchor.y + b + y)};
      };
      pDC->LineTo(corner(right, 0));
      pDC->LineTo(corner(right + k, h));
      pDC->LineTo(corner(c + k, h));
      pDC->LineTo(corner(c, 0));
    }
    // Null after a space as well as after a missing character; previousCode tells the two apart.
    previous = ch;
    previousCode = code;
  }
  pDC->SelectObject(oldPen);
  pDC->SetROP2(oldRop);
}

void DrawStrokePreview(CDC* pDC, const RECT& inner, const char* folder, const char* fontName, int justify,
                       BOOL bold, BOOL italic) {
  const CString path = CString(folder) + "/" + fontName;
  auto font = std::make_unique<CTessalyFont>();
  font->LoadFont(path);
  // The values 10, 11 and 12 are chosen for DrawText, which takes their remainder by 3.
  const int align = justify == 0 ? 10 : justify == 2 ? 12 : 11;
  // The text height is 0.8 of the area's height: 40 in an area 50 high.
  font->Attribute(0.8 * (inner.bottom - inner.top), 1.0, 0, RGB(0, 0, 0), align, bold, italic);
  font->DrawText(pDC, kPreviewSample, inner);
}

// ---- TrueType families ----

CEnumFontFamily::CEnumFontFamily() = default;
CEnumFontFamily::~CEnumFontFamily() = default;

void CEnumFontFamily::FillComboBox(CDC* /*pDC*/, CDialogItems& items, int comboId, BYTE charset, const char* face,
                                   DWORD typeMask) {
  // Stored before the loop, since AddFamily reads them. The combo box is added to, not emptied, so
  // a caller that wants a fresh list resets it first.
  m_pItems = &items;
  m_nCombo = comboId;
  m_nTypeMask = typeMask;
  // The leading :: picks the global class of the same name, not the one in this namespace. An
  // empty face name is passed on as null.
  for (const FontFamilyInfo& family : ::CEnumFontFamily::Source().GetFamilies(charset, face && *face ? face : nullptr))
    FontFamilyCallback(family.name, static_cast<DWORD>(family.type), this);
}

int CEnumFontFamily::FontFamilyCallback(const char* faceName, DWORD fontType, CEnumFontFamily* object) {
  return object ? object->AddFamily(faceName, fontType) : 0;
}

int CEnumFontFamily::AddFamily(const char* faceName, DWORD fontType) {
  // A family of another type is skipped with 1, the same answer as for one that was added.
  if (!m_pItems || !(fontType & m_nTypeMask)) return 1;
  const CString name = faceName ? faceName : "";
  for (int i = 0; i < m_pItems->GetItemStringCount(m_nCombo); ++i)
    if (m_pItems->GetItemString(m_nCombo, i) == name) return 1;
  m_pItems->AddItemString(m_nCombo, name);
  return 1;
}

// ---- Stroke-font files ----

std::vector<CString> ListStrokeFontFiles(const char* folder) {
  std::vector<CString> names;
  if (!folder || !*folder) return names;
  std::error_code ec;
  // The error code keeps the iterator from throwing: a folder that cannot be opened gives an empty
  // list, and an error on the way ends the list with the names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !EndsWithStrk(name)) continue;
    // A separate code, so that a failed query on one entry does not end the loop, which tests ec.
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    names.emplace_back(name.c_str());
  }
  // Directory order is unspecified, so the names are sorted for the list.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return names;
}

int ListFontFiles(CDialogItems& items, int comboId, const char* folder) {
  const std::vector<CString> names = ListStrokeFontFiles(folder);
  for (const CString& name : names) items.AddItemString(comboId, name);
  return static_cast<int>(names.size());
}

}  // namespace tessaly_plugin
