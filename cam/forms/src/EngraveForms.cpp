/*
 * Runs the engraving dialog, in which the text, font, placement and Z levels of a fields struct
 * are edited, and draws a preview of the font. Clicks on the radios and font boxes change the
 * fields at once, after which ApplyStateRule sets checks and enabling from them, while the edit
 * fields wait for DoDataExchange, which ends a save with CheckSavedFields. Stroke and TrueType
 * names live in two members, so switching the font kind finds each again; the one in use goes back
 * to the fields on saving and on drawing. A pick button saves the fields and ends the dialog with
 * a result of its own, leaving the pick to the caller.
 */
#include "forms/EngraveForms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Collections.h"
#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "display/C3dView.h"
#include "display/TessalyFontEx.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "norvat/FontFamilies.h"
#include "operations/OperationDocument.h"

namespace {

using millforms::Box;
using millforms::Control;
using millforms::Field;
using millforms::Frame;
using millforms::Option;
using millforms::PickButton;
using millforms::Push;
using millforms::Text;

constexpr RadioValues kJustify = {{1075, 10}, {1083, 11}, {1084, 12}};

// Placements of the fields struct by radio: line, outside and inside the
// arc, left and right of the contour.
constexpr int kPlacementRadios[] = {1085, 1086, 1087, 1088, 1089};

// Bytes of the UTF-8 character that starts with the byte.
int CharBytes(unsigned char lead) {
  // Tested from the highest lead byte down, as each lower limit would also accept the longer
  // characters. 0xC5, which starts a two-byte letter, gives 2 and 0xE2 gives 3; ASCII gives 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The helpers take left, top and width, unlike a RECT of edges: the button at 264 with width 76
// ends at 340, level with the frame beside it. Button 1016 has no caption because BS_OWNERDRAW
// leaves its painting to the dialog.
DlgTemplate EngraveTemplate() {
  return millforms::DialogTemplate(
      CEngraveDlgFields::kDialogId, "Grawerowanie", 680, 600,
      {Frame("Tekst do grawerowania", 10, 6, 330, 112),
       Control(DlgItemKind::MultiEdit, 1043, "", 20, 28, 310, 80),
       Box(1029, "Użyj prostych czcionek", 14, 126, 240),
       Text("Nazwa", 14, 156, 60), Control(DlgItemKind::ComboList, 1035, "", 76, 154, 180, 26),
       Push(1017, "Charset", 264, 154, 76),
       Control(DlgItemKind::Button, 1016, "", 14, 188, 326, 70, BS_OWNERDRAW),
       Box(1027, "Italic", 14, 264, 110), Box(1028, "Mirror Image", 130, 264, 150),
       Frame("Justification", 10, 292, 330, 52),
       Option(1075, "Lewy", 20, 314, 96, true), Option(1083, "Center", 124, 314, 96),
       Option(1084, "Prawy", 228, 314, 96),
       Text("Wysokość", 14, 356, 150), Field(1059, 170, 354, 110),
       Text("Szerokość", 14, 388, 150), Field(1045, 170, 386, 110),
       Text("Odstępy między wierszami", 14, 412, 156, 36), Field(1044, 170, 418, 60),
       Text("wysokość w %", 236, 420, 104),
       Box(1030, "Wygraweruj wewnątrz zarysu znaków", 14, 456, 326),
       Box(1032, "Area clear each character", 14, 482, 326),
       Frame("Linia bazowa", 350, 6, 320, 246),
       Box(1024, "Pionowe wyrównanie", 360, 26, 300),
       Option(1085, "Wygraweruj tekst wzdłuż linii", 360, 52, 300, true),
       Option(1086, "Wygraweruj tekst na ZEWNĄTRZ łuku", 360, 76, 300),
       Option(1087, "Wygraweruj tekst WEWNĄTRZ łuku", 360, 100, 300),
       Option(1088, "Wygraweruj tekst po LEWEJ stronie konturu", 360, 124, 300),
       Option(1089, "Wygraweruj tekst po PRAWEJ stronie konturu", 360, 148, 300),
       Text("Kontur bazowy", 360, 178, 200), Control(DlgItemKind::ComboList, 1036, "", 360, 204, 240, 26),
       Control(DlgItemKind::Button, 1008, "Pick on screen", 612, 200, 34, 34, BS_BITMAP),
       Frame("Pozycja tekstu", 350, 258, 320, 150),
       Text("X", 360, 282, 24), Field(1042, 386, 280, 100), Text("Y", 500, 282, 24), Field(1053, 524, 280, 100),
       Text("Kąt", 360, 316, 60), Field(1060, 420, 314, 90),
       Text("Śrd.", 360, 350, 60), Field(1054, 420, 348, 90),
       Text("Kąt\npoczątkowy", 520, 336, 90, 40), Field(1055, 520, 376, 90),
       PickButton(1018, 628, 280),
       Frame("Płaszczyzny Z", 350, 414, 320, 142),
       Text("Płaszczyzna zmiany posuwu", 360, 436, 190), Field(1056, 556, 434, 104),
       Text("Powierzchnia robocza", 360, 468, 190), Field(1057, 556, 466, 104),
       Text("Głębokość grawerowania", 360, 500, 190), Field(1058, 556, 498, 104),
       Box(1031, "Przemieszczaj na płaszczyźnie zmiany posuwu", 360, 528, 306)});
}

}  // namespace

// The stored name goes to the member of its own font kind; the other one is left for a later
// choice of that kind.
CEngraveDlg::CEngraveDlg(CDialogItems& items, CEngraveDlgFields& f, CNcDocument* pDoc)
    : CNcForm(items, f, pDoc), m_f(f) {
  (f.simpleFont ? m_strStroke : m_strTrueType) = f.font;
}

// "ARIAL NARROW" becomes "Arial narrow": just the first character of the whole name is raised, not
// that of each word.
CString CEngraveDlg::InitialCapital(const CString& name) {
  if (name.IsEmpty()) return name;
  // The first character is taken with all its bytes, so a two-byte letter is not torn apart. The
  // minimum covers a name that ends inside a character.
  const int lead = std::min(CharBytes(static_cast<unsigned char>(name[0])), name.GetLength());
  CString first = name.Left(lead);
  CString rest = name.Mid(lead);
  first.MakeUpper();
  rest.MakeLower();
  return first + rest;
}

BOOL CEngraveDlg::OnInitDialog() {
  m_lfPreview = LOGFONT{};
  m_lfPreview.lfHeight = 24;
  m_lfPreview.lfWeight = FW_NORMAL;
  m_lfPreview.lfItalic = m_f.italic ? 1 : 0;
  m_lfPreview.lfOutPrecision = 4;
  SetFaceName(m_lfPreview, m_strTrueType.GetString());

  millforms::FillGeometryNames(Items(), 1036, GetDocument(), millforms::kContours);
  // A stored name that is no contour stays in the member with nothing
  // selected, as a drop-down list takes no text of its own.
  int found = -1;
  for (int i = 0; i < Items().GetItemStringCount(1036) && found < 0; ++i) {
    if (Items().GetItemString(1036, i) == m_f.contour) found = i;
  }
  Items().SetItemSelection(1036, found);

  FillFontList();
  CNcForm::OnInitDialog();
  // The radios and the boxes 1029, 1030 and 1032 are not in DoDataExchange, so they get their
  // first state from this call.
  ApplyStateRule();
  Items().SetItemImage(1008, IDB_PICK);
  Items().SetItemImage(1018, IDB_PICK);
  return TRUE;
}

// Reads simpleFont, the character set and the name members, so it has to run again after a change
// of font kind or character set. With no lister and no family source the TrueType list stays
// empty.
void CEngraveDlg::FillFontList() {
  CDialogItems& items = Items();
  items.ResetItemStrings(1035);
  if (m_f.simpleFont) {
    CStringArray names;
    CFolder::GetAll(names, "*.strk", CFolder::GetAppDataFolder("Fonts").GetString());
    for (int i = 0; i < names.GetSize(); ++i) items.AddItemString(1035, names[i].GetString());
  } else if (m_lister) {
    m_lister(m_f.charSet);
  } else if (const IFontFamilySource* source = GetFontFamilySource()) {
    // Each family inserted at the top: the list ends in reverse order.
    std::vector<CString> names = ListFontFamilies(*source, m_f.charSet, nullptr, TRUETYPE_FONTTYPE);
    for (auto it = names.rbegin(); it != names.rend(); ++it) items.AddItemString(1035, it->GetString());
  }
  const CString& name = m_f.simpleFont ? m_strStroke : m_strTrueType;
  int selected = -1;
  for (int i = 0; i < items.GetItemStringCount(1035) && selected < 0; ++i) {
    // Case is ignored because drawing rewrites the name: a stored "Arial narrow" still finds
    // "Arial Narrow" in the list.
    if (items.GetItemString(1035, i).CompareNoCase(name) == 0) selected = i;
  }
  // With no match nothing is selected, but the name stays in its member and still counts as a font
  // when saving.
  items.SetItemSelection(1035, selected);
}

// Derives checks and enabling from the fields alone and can be called at any time; OnCommand does
// so after each click that OnClick handles.
void CEngraveDlg::ApplyStateRule() {
  CDialogItems& items = Items();
  CheckRadioValue(items, kJustify, m_f.justify);
  items.SetItemCheck(1029, m_f.simpleFont ? 1 : 0);
  items.SetItemCheck(1030, m_f.insideOutline ? 1 : 0);
  items.SetItemCheck(1032, m_f.areaClearEach ? 1 : 0);
  EnableDlgItem(items, 1030, !m_f.simpleFont);
  EnableDlgItem(items, 1032, !m_f.simpleFont);
  const int mode = GetMode();
  EnableDlgItem(items, 1024, mode == kLine);
  for (int id : kPlacementFields) {
    // On a contour none of the placement fields can be edited. A line locks the arc diameter 1054
    // and the start angle 1055, and an arc locks the angle 1060.
    bool editable = mode != kContour;
    if (mode == kLine && (id == 1054 || id == 1055)) editable = false;
    if (mode == kArc && id == 1060) editable = false;
    items.SetItemReadOnly(id, !editable);
  }
  EnableDlgItem(items, 1036, mode == kContour);
  for (int i = 0; i < 5; ++i) items.SetItemCheck(kPlacementRadios[i], m_f.placement == i ? 1 : 0);
  EnableDlgItem(items, 1008, TRUE);
  EnableDlgItem(items, 1018, TRUE);
}

void CEngraveDlg::SetPlacement(int placement) {
  m_f.placement = placement;
  // Vertical text goes with a line only. CheckSavedFields clears it again, since the exchange
  // reads box 1024 anew.
  if (placement != 0) m_f.vertical = 0;
  Items().SetItemCheck(1024, m_f.vertical);
  // On an arc a stroke text starts level at the top or the bottom.
  if (m_f.simpleFont && (placement == 1 || placement == 2)) SetAngleField(Items(), 1060, placement == 1 ? 0.0 : 180.0);
}

// True means that the id was handled and the state rule must run; false lets OnCommand try its
// other cases.
bool CEngraveDlg::OnClick(int id) {
  if (ClickRadioValue(Items(), kJustify, id, m_f.justify)) return true;
  const int* radio = std::find(std::begin(kPlacementRadios), std::end(kPlacementRadios), id);
  if (radio != std::end(kPlacementRadios)) {
    // The index in the table is the stored placement: radio 1087 stands third and gives 2.
    // Reordering the table would change the meaning of saved values.
    SetPlacement(static_cast<int>(radio - kPlacementRadios));
    return true;
  }
  switch (id) {
    case 1029:
      m_f.simpleFont = !m_f.simpleFont;
      // After the toggle, because the list is filled and the name selected for the new kind.
      FillFontList();
      if (!m_f.simpleFont) m_f.insideOutline = m_f.areaClearEach = 0;
      return true;
    case 1030:
      m_f.insideOutline = !m_f.insideOutline;
      // The two boxes exclude each other: switching one on clears the other, and both may be off.
      if (m_f.insideOutline) m_f.areaClearEach = 0;
      return true;
    case 1032:
      m_f.areaClearEach = !m_f.areaClearEach;
      if (m_f.areaClearEach) m_f.insideOutline = 0;
      return true;
    case 1027:
      // The italic member itself comes with the box's exchange.
      m_lfPreview.lfItalic = m_lfPreview.lfItalic ? 0 : 1;
      return true;
    case 1017:
      OnCharset();
      return true;
    default:
      return false;
  }
}

BOOL CEngraveDlg::OnCommand(UINT id, UINT code) {
  // Taken before OnClick, since a pick may end the dialog and needs no state rule afterwards.
  if (code == BN_CLICKED && (id == 1008 || id == 1018)) {
    OnPick(id == 1008 ? CEngraveDlgFields::kPickContour : CEngraveDlgFields::kPickPoint);
    return TRUE;
  }
  if (code == BN_CLICKED && OnClick(static_cast<int>(id))) {
    ApplyStateRule();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1035) {
    const CString text = Items().GetItemText(1035);
    if (m_f.simpleFont) {
      m_strStroke = text;
    } else {
      m_strTrueType = text;
      SetFaceName(m_lfPreview, text.GetString());
    }
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1036) {
    // Stored at once because DoDataExchange does not cover the contour list.
    m_f.contour = Items().GetItemText(1036);
    return TRUE;
  }
  if (code == EN_KILLFOCUS) {
    // The first list holds lengths and the second angles; 1044 is in neither, being a percentage.
    // The command still goes on to the base class.
    millforms::ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1056, 1057, 1058, 1059, 1045}, {1055, 1060});
  }
  return CNcForm::OnCommand(id, code);
}

void CEngraveDlg::OnCharset() {
  CCharsetDlgFields charset;
  charset.nCharSet = m_f.charSet;
  if (RunNcDialog(GetDocument(), charset) != IDOK) return;
  // The character set goes to the shared settings right here, so cancelling the engraving dialog
  // later does not take it back.
  GetOperationSettings().SetEngraveFontCharset(charset.nCharSet);
  m_f.charSet = charset.nCharSet;
  FillFontList();
}

void CEngraveDlg::OnPick(int code) {
  // A failed save keeps the dialog open, and no pick starts from values that were refused.
  if (!UpdateData(TRUE)) return;
  m_f.nPickCode = code;
  EndDialog(NC_DIALOG_PICK);
}

void CEngraveDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1043, m_f.text);
  // Trimmed on saving only, so that filling the dialog does not alter the caller's text.
  if (pDX->m_bSaveAndValidate) m_f.text.Trim();
  DDX_Check(pDX, 1027, m_f.italic);
  DDX_Check(pDX, 1028, m_f.mirror);
  DDX_Length(pDX, 1059, m_f.height);
  DDX_Length(pDX, 1045, m_f.width);
  DDX_Text(pDX, 1044, m_f.lineSpacing);
  DDV_MinMaxInt(pDX, m_f.lineSpacing, 100, 300);
  DDX_Check(pDX, 1024, m_f.vertical);
  DDX_Length(pDX, 1042, m_f.x);
  DDX_Length(pDX, 1053, m_f.y);
  DDX_Angle(pDX, 1060, m_f.angle);
  DDX_Length(pDX, 1054, m_f.arcDiameter);
  DDX_Angle(pDX, 1055, m_f.startAngle);
  DDV_Angle(pDX, &m_f.startAngle, -180.0, 360.0);
  DDX_Length(pDX, 1056, m_f.feedPlane);
  DDX_Length(pDX, 1057, m_f.workSurface);
  DDX_Length(pDX, 1058, m_f.depth);
  DDX_Check(pDX, 1031, m_f.traverseAtFeedPlane);
  // Comes last because the checks compare several fields, which must all have been read by then.
  if (pDX->m_bSaveAndValidate) CheckSavedFields(pDX);
}

void CEngraveDlg::CheckSavedFields(CDataExchange* pDX) {
  const CString& font = m_f.simpleFont ? m_strStroke : m_strTrueType;
  if (font.IsEmpty()) {
    // Names the control that a refusal concerns, so it precedes the failure; the checks below keep
    // the same order.
    pDX->PrepareCtrl(1035);
    FailExchange(pDX, IDS_ENGRAVE_NO_FONT);
  }
  if (m_f.width < 0 || m_f.height < 0) {
    pDX->PrepareEditCtrl(1045);
    FailExchange(pDX, IDS_ENGRAVE_NEGATIVE_SIZE);
  }
  // Negative sizes were dealt with above, so this concerns both being 0. A width of 0 with a
  // height of 10 passes.
  if (m_f.width <= 0 && m_f.height <= 0) {
    pDX->PrepareEditCtrl(1045);
    FailExchange(pDX, IDS_ENGRAVE_ZERO_SIZE);
  }
  const int mode = GetMode();
  if (mode == kContour) {
    pDX->PrepareCtrl(1036);
    if (m_f.contour.IsEmpty()) FailExchange(pDX, IDS_ENGRAVE_NO_CONTOUR);
    if (!millforms::IsGeometry(GetDocument(), m_f.contour, millforms::kContours)) {
      FailExchange(pDX, IDS_CONTOUR_NAME, m_f.contour);
    }
  }
  if (mode == kArc) {
    pDX->PrepareEditCtrl(1054);
    DDV_LengthMin(pDX, &m_f.arcDiameter, 0.0);
  }
  if (mode != kLine) m_f.vertical = 0;
  m_f.font = font;
}

void CEngraveDlg::DrawPreview(CDC& dc, const RECT& item) {
  const RECT frame{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
  {
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(frame);
    // Pen and brush are selected out before the block ends, as GDI objects must not be destroyed
    // while a device context still holds them.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
  // One unit inside the frame, so that the preview does not paint over the border line.
  const RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  if (m_f.simpleFont) DrawStrokePreview(dc, inner);
  else DrawTrueTypePreview(dc, inner);
  // The rewritten name is the one the operation gets back.
  m_f.font = m_f.simpleFont ? m_strStroke : m_strTrueType;
}

void CEngraveDlg::DrawTrueTypePreview(CDC& dc, const RECT& inner) {
  if (m_strTrueType.IsEmpty()) return;
  // Rewrites the member and not just the drawn text, so DrawPreview hands this spelling to the
  // fields.
  m_strTrueType = InitialCapital(m_strTrueType);
  SetFaceName(m_lfPreview, m_strTrueType.GetString());
  CFont font;
  font.CreateFontIndirect(m_lfPreview);
  CFont* oldFont = dc.SelectObject(&font);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  // One line, centred, cut with an ellipsis when it does not fit.
  const int room = inner.right - inner.left;
  CString shown = m_strTrueType;
  int keep = shown.GetLength();
  while (dc.GetTextExtent(shown).cx > room && keep > 0) {
    // Steps back over UTF-8 continuation bytes, those of the form 10xxxxxx, so a cut does not fall
    // inside a character. The outer loop measures again with the ellipsis added and stops at the
    // latest when no characters are left.
    do {
      --keep;
    } while (keep > 0 && (static_cast<unsigned char>(m_strTrueType[keep]) & 0xC0) == 0x80);
    shown = m_strTrueType.Left(keep) + "...";
  }
  const SIZE size = dc.GetTextExtent(shown);
  dc.TextOut(inner.left + (room - size.cx) / 2, inner.top + (inner.bottom - inner.top - size.cy) / 2, shown);
  dc.SetTextAlign(oldAlign);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  // The old font goes back in before the local CFont is destroyed at the end of the method.
  dc.SelectObject(oldFont);
}

void CEngraveDlg::DrawStrokePreview(CDC& dc, const RECT& inner) {
  if (m_strStroke.IsEmpty()) return;
  m_strStroke = InitialCapital(m_strStroke);
  // In MM_LOMETRIC a unit is 0.1 mm and y grows upwards, so converted heights can come out
  // negative, hence the abs below.
  const int oldMapMode = dc.SetMapMode(MM_LOMETRIC);
  RECT logical = inner;
  dc.DPtoLP(&logical);
  // Five logical units make one world unit: a rect 800 units wide, which is 80 mm, gives w = 160.
  const double w = std::abs(logical.right - logical.left) / 5.0;
  const double h = std::abs(logical.bottom - logical.top) / 5.0;
  {
    C3dView view;
    view.SetDC(&dc);
    view.SetViewport(logical.left, logical.top, logical.right, logical.bottom);
    view.SetWorldExtents(0, 0, 0, w, h, 0);
    double lineHeight = 0, dx = 0, dy = 0;
    if (view.SelectStrokeFont(15, 1, 0, 0, 11, 0, 0, m_strStroke.GetString(), lineHeight, dx, dy)) {
      // Starts at the middle of the width and 7.5 below the middle of the height, half of the 15
      // passed to SelectStrokeFont.
      view.DrawText(C3dPoint(w / 2.0, h / 2.0 - 7.5, 0), m_strStroke, true);
    }
  }
  dc.SetMapMode(oldMapMode);
}

void RegisterEngraveForms() {
  // Repeated calls do nothing, as the static's initialiser runs once.
  static const bool done = [] {
    RegisterEngraveMessages();
    InstallTessalyFontEx();
    RegisterDialogTemplate(EngraveTemplate());
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "33745 \"No font is selected.\"\n"
        "33633 \"Height and / or Width cannot be negative.\"\n"
        "33634 \"Height and Width cannot both be zero.\"\n"
        "33497 \"A valid Contour name must be entered.\"\n");
    RegisterNcFormClass<CEngraveDlg, CEngraveDlgFields>(CEngraveDlgFields::kDialogId);
    return true;
  }();
  (void)done;
}
