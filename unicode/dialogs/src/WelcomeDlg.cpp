#include "glyphery/WelcomeDlg.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

#include "core/DataExchange.h"
#include "core/StringTable.h"
#include "glyphery/Resources.h"
#include "gui/DataExchange.h"
#include "gui/CommonControls.h"
#include "gui/Font.h"
#include "gui/ScreenDC.h"
#include "norvat/Charset.h"

namespace glyphery {

namespace {

constexpr UINT kActionButtons[] = {IDC_WELCOME_LAST, IDC_WELCOME_NEW,      IDC_WELCOME_TEMPLATE,
                                   IDC_WELCOME_OPEN, IDC_WELCOME_DXF,      IDC_WELCOME_NOTES,
                                   IDC_WELCOME_HELP, IDC_WELCOME_TUTORIAL, IDC_WELCOME_PREFERENCES,
                                   IDC_WELCOME_EXIT};

constexpr COLORREF kButtonText = 0x00FF0505;
constexpr int kShadeKind = CPelmisButton::SHS_METAL;
constexpr BYTE kGranularity = 5, kHighlight = 25, kColouring = 50;
constexpr COLORREF kButtonColour = 0x00C0C0C0;
constexpr COLORREF kRed = 0x000000FF;
constexpr int kSideTextTop = 450;
constexpr int kSideTextStep = 14;
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 520;

COLORREF FromPalette(QPalette::ColorRole role) {
  const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
  return RGB(c.red(), c.green(), c.blue());
}
COLORREF CaptionColour() { return GetSysColor(COLOR_ACTIVECAPTION); }
COLORREF LightColour() { return FromPalette(QPalette::Light); }

std::vector<CString> Lines(const CString& text, char separator) {
  std::vector<CString> lines;
  std::string rest = text.GetString();
  for (size_t at = rest.find(separator); at != std::string::npos; at = rest.find(separator)) {
    lines.emplace_back(rest.substr(0, at));
    rest.erase(0, at + 1);
  }
  lines.emplace_back(rest);
  return lines;
}

BOOL MakeFont(CFont& font, const char* face, BYTE charSet, int height, int weight, bool italic, bool underline) {
  LOGFONT lf{};
  SetFaceName(lf, face ? face : "");
  lf.lfCharSet = charSet;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  font.DeleteObject();
  return font.CreateFontIndirect(lf);
}

CString LoadText(UINT id) {
  CString text;
  AppStringTable().Lookup(id, text);
  return text;
}

DlgTemplate WelcomeTemplate(UINT id, const std::vector<std::pair<UINT, const char*>>& buttons) {
  constexpr int kLeft = 20, kTop = 120, kWidth = 330, kHeight = 40, kGap = 20, kRowStep = 52;
  DlgTemplate t;
  t.id = id;
  t.cx = kClientWidth;
  t.cy = kClientHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
    const int x = kLeft + col * (kWidth + kGap), y = kTop + row * kRowStep;
    t.items.push_back({DlgItemKind::Button, buttons[i].first, buttons[i].second, RECT{x, y, x + kWidth, y + kHeight},
                       WS_VISIBLE | WS_TABSTOP | CPelmisButton::kAlignLeft});
  }
  // Its words are painted beside it as the side text.
  t.items.push_back({DlgItemKind::Check, IDC_WELCOME_HIDE, "", RECT{400, 449, 418, 467}});
  return t;
}

}  // namespace

int WelcomeAction(UINT id) {
  const auto* end = std::end(kActionButtons);
  const auto* found = std::find(std::begin(kActionButtons), end, id);
  return found == end ? 0 : static_cast<int>(found - std::begin(kActionButtons)) + 1;
}

// ---- COemDialog ----

COemDialog::COemDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) { SetOwnPainting(true); }

COemDialog::~COemDialog() {
  m_fontHeading.DeleteObject();
  m_fontText.DeleteObject();
}

BOOL COemDialog::SetHeadingFont(const char* face, BYTE charSet, int height, int weight, bool italic, bool underline) {
  m_bHeadingFont = MakeFont(m_fontHeading, face, charSet, height, weight, italic, underline) != FALSE;
  return m_bHeadingFont;
}

BOOL COemDialog::SetTextFont(const char* face, BYTE charSet, int height, int weight, bool italic, bool underline) {
  m_bTextFont = MakeFont(m_fontText, face, charSet, height, weight, italic, underline) != FALSE;
  return m_bTextFont;
}

BOOL COemDialog::SetBackground(UINT nIDBitmap) {
  m_bitmapSize = SIZE{0, 0};
  if (!m_bitmap.ReplaceLoaded(LoadBitmapResource(nIDBitmap))) return FALSE;
  m_bitmapSize = m_bitmap.GetSize();
  return TRUE;
}

BOOL COemDialog::OnEraseBkgnd(CDC* pDC) {
  const BOOL result = CDialog::OnEraseBkgnd(pDC);
  if (!m_bitmap.GetSafeHandle()) return result;
  RECT rc;
  GetClientRect(&rc);
  auto* dc = dynamic_cast<CScreenDC*>(pDC);
  if (!dc) return result;
  dc->BitBlt((rc.Width() - m_bitmapSize.cx) / 2, (rc.Height() - m_bitmapSize.cy) / 2, m_bitmapSize.cx,
              m_bitmapSize.cy, m_bitmap.GetSafeHandle(), 0, 0);
  return result;
}

void COemDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // The picture stays centred.
  if (m_bitmap.GetSafeHandle()) Invalidate(TRUE);
}

CFont* COemDialog::TextFont(CFont& fallback) {
  if (m_bTextFont) return &m_fontText;
  fallback.CreateFontIndirect(DefaultGuiLogFont());
  return &fallback;
}

void COemDialog::OnPaint() {
  { CPaintDC paintCycle(this); }
  CClientDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.SetBkMode(TRANSPARENT);
  if (!m_strHeading.IsEmpty()) DrawHeading(dc, client);
  if (!m_strFootnote.IsEmpty()) DrawFootnote(dc, client);
  if (!m_strSideText.IsEmpty()) DrawSideText(dc, client);
}

void COemDialog::DrawHeading(CDC& dc, const RECT& client) {
  CFont fallback;
  if (!m_bHeadingFont) fallback.CreateFontIndirect(DefaultGuiLogFont());
  CFont* old = dc.SelectObject(m_bHeadingFont ? &m_fontHeading : &fallback);
  const std::vector<CString> lines = Lines(m_strHeading, m_cSeparator);
  const int count = static_cast<int>(lines.size());
  const COLORREF caption = CaptionColour();
  for (int k = 0; k < count; ++k) {
    const int x = (client.Width() - dc.GetTextExtent(lines[k]).cx) / 2;
    const int y = HeadingLineTop(count, k);
    dc.SetTextColor(caption);
    dc.TextOut(x - 1, y - 1, lines[k]);
    dc.SetTextColor(kRed);
    dc.TextOut(x + 1, y + 1, lines[k]);
    dc.SetTextColor(caption);
    dc.TextOut(x, y, lines[k]);
  }
  dc.SelectObject(old);
}

void COemDialog::DrawFootnote(CDC& dc, const RECT& client) {
  CFont fallback;
  CFont* old = dc.SelectObject(TextFont(fallback));
  const std::vector<CString> lines = Lines(m_strFootnote, m_cSeparator);
  const int height = dc.GetTextExtent("Ag").cy;
  int y = client.bottom - 5 - height * static_cast<int>(lines.size());
  for (const CString& line : lines) {
    dc.SetTextColor(LightColour());
    dc.TextOut(5 + 1, y + 1, line);
    dc.SetTextColor(CaptionColour());
    dc.TextOut(5, y, line);
    y += height;
  }
  dc.SelectObject(old);
}

int COemDialog::SideTextLeft() {
  CClientDC dc(this);
  CFont fallback;
  CFont* old = dc.SelectObject(TextFont(fallback));
  RECT client;
  GetClientRect(&client);
  const int left = client.Width() - dc.GetTextExtent(Lines(m_strSideText, m_cSeparator).front()).cx - 10;
  dc.SelectObject(old);
  return left;
}

void COemDialog::DrawSideText(CDC& dc, const RECT& client) {
  CFont fallback;
  CFont* old = dc.SelectObject(TextFont(fallback));
  const std::vector<CString> lines = Lines(m_strSideText, m_cSeparator);
  const int x = client.Width() - dc.GetTextExtent(lines.front()).cx - 10;
  int y = kSideTextTop;
  for (const CString& line : lines) {
    dc.SetTextColor(LightColour());
    dc.TextOut(x + 1, y + 1, line);
    dc.SetTextColor(CaptionColour());
    dc.TextOut(x, y, line);
    y += kSideTextStep;
  }
  dc.SelectObject(old);
}

// ---- The welcome dialogs ----

CWelcomeDlg::CWelcomeDlg(UINT nIDTemplate, std::vector<UINT> buttonIds, CWnd* pParent)
    : COemDialog(nIDTemplate, pParent), m_buttonIds(std::move(buttonIds)) {
  RegisterGlypheryResources();
  for (UINT id : m_buttonIds) {
    m_buttons.push_back(std::make_unique<CPelmisButton>());
    MapNotify(id, BN_CLICKED, [this, id] {
      m_nAction = WelcomeAction(id);
      OnOK();
    });
  }
}

CPelmisButton* CWelcomeDlg::GetButton(UINT id) {
  const auto found = std::find(m_buttonIds.begin(), m_buttonIds.end(), id);
  return found == m_buttonIds.end() ? nullptr : m_buttons[static_cast<size_t>(found - m_buttonIds.begin())].get();
}

void CWelcomeDlg::DoDataExchange(CDataExchange* pDX) {
  COemDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < m_buttonIds.size(); ++i)
    DDX_Control(pDX, static_cast<int>(m_buttonIds[i]), *m_buttons[i]);
  DDX_Check(pDX, IDC_WELCOME_HIDE, m_bHide);
}

BOOL CWelcomeDlg::OnInitDialog() {
  COemDialog::OnInitDialog();
  CCharset charsets;
  CString face;
  BYTE charSet = 0;
  int height = 18, weight = 700;
  charsets.GetFontSettings(IDS_FONT_BUTTONS, face, charSet, height, weight);
  for (auto& button : m_buttons) {
    button->SetTextColor(kButtonText);
    button->SetShade(kShadeKind, kGranularity, kHighlight, kColouring, kButtonColour);
    button->SetFont(face, charSet, height, weight, 0, 0);
  }
  if (m_strHeading.IsEmpty()) m_strHeading = m_strFallbackHeading;
  height = 40;
  weight = 600;
  charsets.GetFontSettings(IDS_FONT_HEADING, face, charSet, height, weight);
  SetHeadingFont(face, charSet, height, weight, true, false);
  m_strFootnote.Replace("\n", " ");
  height = 16;
  weight = 300;
  charsets.GetFontSettings(IDS_FONT_TEXT, face, charSet, height, weight);
  SetTextFont(face, charSet, height, weight, false, false);
  m_strSideText = LoadText(IDS_WELCOME_SIDE_TEXT);
  SetBackground(IDB_WELCOME);
  // The check box stands just before the words painted for it.
  if (CWnd* check = GetDlgItem(IDC_WELCOME_HIDE)) check->MoveWindow(SideTextLeft() - 22, 449, 18, 18);
  return TRUE;
}

CWelcomeDlgCAD::CWelcomeDlgCAD(CWnd* pParent)
    : CWelcomeDlg(IDD_WELCOME_CAD, std::vector<UINT>(std::begin(kActionButtons), std::end(kActionButtons)), pParent) {}

DlgTemplate CWelcomeDlgCAD::Template() {
  return WelcomeTemplate(IDD_WELCOME_CAD, {{IDC_WELCOME_LAST, "Continue with the last drawing"},
                                           {IDC_WELCOME_NEW, "Start a new drawing"},
                                           {IDC_WELCOME_TEMPLATE, "Start a new template based drawing"},
                                           {IDC_WELCOME_OPEN, "Otwórz istniejący rysunek"},
                                           {IDC_WELCOME_DXF, "Create a drawing from a DXF file"},
                                           {IDC_WELCOME_NOTES, "View latest release notes"},
                                           {IDC_WELCOME_HELP, "View on-line help files"},
                                           {IDC_WELCOME_TUTORIAL, "View Tessaly CAD tutorial"},
                                           {IDC_WELCOME_PREFERENCES, "Review user preferences"},
                                           {IDC_WELCOME_EXIT, "Exit TessalyCAD"}});
}

CWelcomeDlgCAM::CWelcomeDlgCAM(CWnd* pParent)
    : CWelcomeDlg(IDD_WELCOME_CAM,
                  {IDC_WELCOME_LAST, IDC_WELCOME_NEW, IDC_WELCOME_OPEN, IDC_WELCOME_DXF, IDC_WELCOME_NOTES,
                   IDC_WELCOME_HELP, IDC_WELCOME_TUTORIAL, IDC_WELCOME_PREFERENCES, IDC_WELCOME_EXIT},
                  pParent) {}

DlgTemplate CWelcomeDlgCAM::Template() {
  return WelcomeTemplate(IDD_WELCOME_CAM, {{IDC_WELCOME_LAST, "Continue with the last job"},
                                           {IDC_WELCOME_NEW, "Start a new job"},
                                           {IDC_WELCOME_OPEN, "Open an existing job"},
                                           {IDC_WELCOME_DXF, "Create a new job from a DXF file"},
                                           {IDC_WELCOME_NOTES, "View latest release notes"},
                                           {IDC_WELCOME_HELP, "View on-line help files"},
                                           {IDC_WELCOME_TUTORIAL, "View tutorials"},
                                           {IDC_WELCOME_PREFERENCES, "Review user preferences"},
                                           {IDC_WELCOME_EXIT, "Exit Tessaly CAM"}});
}

}  // namespace glyphery
