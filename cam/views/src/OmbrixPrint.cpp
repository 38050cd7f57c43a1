#include "views/OmbrixPrint.h"

#include <algorithm>
#include <cmath>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/Spawn.h"
#include "core/DataExchange.h"
#include "core/Folders.h"
#include "core/MessageService.h"
#include "toolpath/Geometry.h"
#include "display/C3dView.h"
#include "forms/NumberFields.h"
#include "gui/Font.h"
#include "gui/PrinterDC.h"
#include "views/OmbrixView.h"

// ---------------------------------------------------------------------------
// The option word

namespace printopt {

UINT StartOptions(bool hasOperations, bool preview, int shownGeometries, int geometries, bool userZoomed) {
  UINT options = kDataPage;
  if (hasOperations && !preview) options |= kToolpaths | kToolFile | kSummary;
  if (shownGeometries > 0 && shownGeometries < geometries) options |= kVisibleOnly;
  else if (userZoomed) options |= kCurrentWindow;
  else options |= kFullWindow;
  return options;
}

UINT Choose(UINT options, UINT bit) {
  if (bit == kToolpaths) return options ^ kToolpaths;
  return (options & ~kChoices) | bit;
}

std::pair<UINT, std::vector<std::pair<int, bool>>> FirstShow(UINT startOptions) {
  using D = CPrintDialogXP;
  const UINT options = (startOptions | kDataPage) & ~(kToolpaths | kToolFile | kSummary);
  std::vector<std::pair<int, bool>> enabled = {
      {D::IDC_FULL_WINDOW, true},
      {D::IDC_CURRENT_WINDOW, (startOptions & kCurrentWindow) != 0},
      {D::IDC_VISIBLE_ONLY, (startOptions & kVisibleOnly) != 0},
      {D::IDC_TOOL_FILE, (startOptions & kToolFile) != 0},
      {D::IDC_SUMMARY, (startOptions & kSummary) != 0},
      {D::IDC_NC_PROGRAM, true},
      {D::IDC_TOOLPATHS, (startOptions & kToolpaths) != 0},
  };
  return {options, enabled};
}

}  // namespace printopt

namespace {

constexpr double kMmPerInch = 25.4;

struct OptionButton {
  UINT id;
  UINT bit;
};
constexpr OptionButton kOptionButtons[] = {
    {CPrintDialogXP::IDC_FULL_WINDOW, printopt::kFullWindow},
    {CPrintDialogXP::IDC_CURRENT_WINDOW, printopt::kCurrentWindow},
    {CPrintDialogXP::IDC_VISIBLE_ONLY, printopt::kVisibleOnly},
    {CPrintDialogXP::IDC_TOOL_FILE, printopt::kToolFile},
    {CPrintDialogXP::IDC_SUMMARY, printopt::kSummary},
    {CPrintDialogXP::IDC_NC_PROGRAM, printopt::kNcProgram},
    {CPrintDialogXP::IDC_TOOLPATHS, printopt::kToolpaths},
};

COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

RECT MarginsToDevice(double left, double right, double top, double bottom, int dpiX, int dpiY) {
  return RECT{Round(left / kMmPerInch * dpiX), Round(top / kMmPerInch * dpiY), Round(right / kMmPerInch * dpiX),
              Round(bottom / kMmPerInch * dpiY)};
}

RECT GeometryArea(const COmbrixPrintRecord& r, int pageWidth, int pageHeight, int dpiX, int dpiY) {
  const double width = pageWidth * kMmPerInch * 100.0 / std::max(dpiX, 1);
  const double height = pageHeight * kMmPerInch * 100.0 / std::max(dpiY, 1);
  return RECT{Round(r.m_dLeft * 100), Round((r.m_dTop + r.m_dHeaderBand) * 100),
              Round(width - r.m_dRight * 100), Round(height - (r.m_dBottom + r.m_dFooterBand) * 100)};
}

// ---------------------------------------------------------------------------
// The print dialog

namespace {

// The dialog of one run over the print dialog's fields.
class CPrintDialogXPWnd : public CDialog {
 public:
  explicit CPrintDialogXPWnd(CPrintDialogXP& owner, CWnd* pParent)
      : CDialog(CPrintDialogXP::IDD, pParent), m_owner(owner) {
    RegisterDialogTemplate(CPrintDialogXP::Template());
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CDialogItems& items = *this;
    int selected = -1, index = 0;
    CString defaultName;
    for (const CString& name : GetPrinterNames(defaultName)) {
      items.AddItemString(CPrintDialogXP::IDC_PRINTER, name);
      if (name == (m_owner.m_strPrinterName.IsEmpty() ? defaultName : m_owner.m_strPrinterName)) selected = index;
      ++index;
    }
    const int pdf = items.AddItemString(CPrintDialogXP::IDC_PRINTER, CPrintDialogXP::kPdfEntry);
    if (!m_owner.m_strPdfPath.IsEmpty() || selected < 0) selected = pdf;
    items.SetItemSelection(CPrintDialogXP::IDC_PRINTER, selected);
    ShowPrinterDetails();
    items.SetItemText(CPrintDialogXP::IDC_PDF_FILE, m_owner.m_strPdfPath);
    items.SetItemText(CPrintDialogXP::IDC_COPIES, "1");
    FirstShow();
    return TRUE;
  }

  // Margins as lengths; the choices the run does not offer disabled.
  void FirstShow() {
    if (!m_owner.m_bFirstShow) return;
    m_owner.m_bFirstShow = FALSE;
    CDialogItems& items = *this;
    SetLengthField(items, CPrintDialogXP::IDC_LEFT, m_owner.m_dLeft);
    SetLengthField(items, CPrintDialogXP::IDC_RIGHT, m_owner.m_dRight);
    SetLengthField(items, CPrintDialogXP::IDC_TOP, m_owner.m_dTop);
    SetLengthField(items, CPrintDialogXP::IDC_BOTTOM, m_owner.m_dBottom);
    const auto [options, enabled] = printopt::FirstShow(m_owner.m_nOptions);
    for (const auto& [id, on] : enabled) items.EnableItem(id, on);
    m_owner.m_nOptions = options;
    ShowChecks();
  }

  // The chosen printer's state, type, place and comment (none for the PDF
  // file).
  void ShowPrinterDetails() {
    const int sel = GetItemSelection(CPrintDialogXP::IDC_PRINTER);
    const CString name = sel >= 0 ? GetItemString(CPrintDialogXP::IDC_PRINTER, sel) : CString();
    const PrinterDetails details = name == CPrintDialogXP::kPdfEntry ? PrinterDetails{} : GetPrinterDetails(name);
    SetItemText(CPrintDialogXP::IDC_STATUS, details.status);
    SetItemText(CPrintDialogXP::IDC_TYPE, details.type);
    SetItemText(CPrintDialogXP::IDC_WHERE, details.where);
    SetItemText(CPrintDialogXP::IDC_COMMENT, details.comment);
  }

  void ShowChecks() {
    for (const OptionButton& b : kOptionButtons) SetItemCheck(static_cast<int>(b.id), (m_owner.m_nOptions & b.bit) ? 1 : 0);
  }

  void ReadMargin(int id, double& value) {
    ReformatEditField(*this, id, 0);
    if (GetItemModify(id)) GetLengthField(*this, id, value);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == CPrintDialogXP::IDC_PRINTER && code == CBN_SELCHANGE) ShowPrinterDetails();
    if (code == EN_KILLFOCUS) {
      if (id == CPrintDialogXP::IDC_LEFT) ReadMargin(static_cast<int>(id), m_owner.m_dLeft);
      if (id == CPrintDialogXP::IDC_RIGHT) ReadMargin(static_cast<int>(id), m_owner.m_dRight);
      if (id == CPrintDialogXP::IDC_TOP) ReadMargin(static_cast<int>(id), m_owner.m_dTop);
      if (id == CPrintDialogXP::IDC_BOTTOM) ReadMargin(static_cast<int>(id), m_owner.m_dBottom);
    }
    if (code == BN_CLICKED) {
      for (const OptionButton& b : kOptionButtons)
        if (b.id == id) {
          m_owner.m_nOptions = printopt::Choose(m_owner.m_nOptions, b.bit);
          ShowChecks();
          return TRUE;
        }
      if (id == CPrintDialogXP::IDC_EDIT_LAYOUT) {
        CNotePad().Edit(COmbrixApp::GetPrintInfoPath(), FALSE, FALSE);
        return TRUE;
      }
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  void OnOK() override {
    // The margin being typed counts as left.
    double* margins[] = {&m_owner.m_dLeft, &m_owner.m_dRight, &m_owner.m_dTop, &m_owner.m_dBottom};
    for (int i = 0; i < 4; ++i) {
      const int id = static_cast<int>(CPrintDialogXP::IDC_LEFT) + i;
      if (GetItemModify(id)) GetLengthField(*this, id, *margins[i]);
    }
    const int sel = GetItemSelection(CPrintDialogXP::IDC_PRINTER);
    const CString printer = sel >= 0 ? GetItemString(CPrintDialogXP::IDC_PRINTER, sel) : CString();
    if (printer == CPrintDialogXP::kPdfEntry || printer.IsEmpty()) {
      m_owner.m_strPdfPath = GetItemText(CPrintDialogXP::IDC_PDF_FILE);
      m_owner.m_strPdfPath.Trim();
      if (m_owner.m_strPdfPath.IsEmpty()) {
        FocusItem(CPrintDialogXP::IDC_PDF_FILE, true);
        Beep(0);
        return;
      }
    } else {
      m_owner.m_strPdfPath.Empty();
      m_owner.m_strPrinterName = printer;
    }
    m_owner.m_nCopies = std::max(1, atoi(GetItemText(CPrintDialogXP::IDC_COPIES)));
    if (m_owner.m_nOptions & printopt::kNcProgram) {
      // The text view prints the program; this run prints nothing.
      if (COmbrixDoc* doc = m_owner.m_pDocument)
        for (CView* view : doc->GetViews())
          if (view && view->GetRuntimeClass() && CString(view->GetRuntimeClass()->m_lpszClassName) == "CTextView") {
            view->OnCmdMsg(COmbrixView::ID_FILE_PRINT, 0, nullptr);
            break;
          }
      EndDialog(IDCANCEL);
      return;
    }
    EndDialog(IDOK);
  }

 private:
  CPrintDialogXP& m_owner;
};

}  // namespace

CPrintDialogXP::CPrintDialogXP(COmbrixDoc* pDoc, CWnd* pParent)
    : CPrintDialog(FALSE, PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE, pParent), m_pDocument(pDoc) {
  m_nMinPage = m_nFromPage = 1;
  m_nMaxPage = m_nToPage = 0xFFFF;
}

int CPrintDialogXP::DoModal() {
  CPrintDialogXPWnd dialog(*this, m_pParentWnd);
  return dialog.DoModal();
}

DlgTemplate CPrintDialogXP::Template() {
  DlgTemplate t;
  t.id = IDD;
  t.caption = "Drukuj";
  t.cx = 560;
  t.cy = 508;
  const DWORD group = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  t.items = {
      {DlgItemKind::Group, 0, "Drukarka", RECT{12, 8, 548, 200}},
      {DlgItemKind::Static, 0, "Nazwa:", RECT{24, 30, 110, 52}},
      {DlgItemKind::ComboList, IDC_PRINTER, "", RECT{112, 28, 536, 52}},
      {DlgItemKind::Static, 0, "Stan:", RECT{24, 58, 110, 78}},
      {DlgItemKind::Static, IDC_STATUS, "", RECT{112, 58, 536, 78}},
      {DlgItemKind::Static, 0, "Typ:", RECT{24, 80, 110, 100}},
      {DlgItemKind::Static, IDC_TYPE, "", RECT{112, 80, 536, 100}},
      {DlgItemKind::Static, 0, "Gdzie:", RECT{24, 102, 110, 122}},
      {DlgItemKind::Static, IDC_WHERE, "", RECT{112, 102, 536, 122}},
      {DlgItemKind::Static, 0, "Komentarz:", RECT{24, 124, 110, 144}},
      {DlgItemKind::Static, IDC_COMMENT, "", RECT{112, 124, 536, 144}},
      {DlgItemKind::Static, 0, "Plik:", RECT{24, 148, 110, 170}},
      {DlgItemKind::Edit, IDC_PDF_FILE, "", RECT{112, 146, 536, 170}},
      {DlgItemKind::Static, 0, "Liczba kopii:", RECT{24, 174, 140, 194}},
      {DlgItemKind::Edit, IDC_COPIES, "1", RECT{142, 172, 200, 194}},
      {DlgItemKind::Group, 0, "Marginesy", RECT{12, 206, 200, 388}},
      {DlgItemKind::Static, 0, "Lewy", RECT{24, 230, 90, 252}},
      {DlgItemKind::Edit, IDC_LEFT, "", RECT{92, 228, 188, 252}},
      {DlgItemKind::Static, 0, "Prawy", RECT{24, 264, 90, 286}},
      {DlgItemKind::Edit, IDC_RIGHT, "", RECT{92, 262, 188, 286}},
      {DlgItemKind::Static, 0, "Góra", RECT{24, 298, 90, 320}},
      {DlgItemKind::Edit, IDC_TOP, "", RECT{92, 296, 188, 320}},
      {DlgItemKind::Static, 0, "Dół", RECT{24, 332, 90, 354}},
      {DlgItemKind::Edit, IDC_BOTTOM, "", RECT{92, 330, 188, 354}},
      {DlgItemKind::Group, 0, "Co chcesz wydrukować?", RECT{212, 206, 548, 460}},
      {DlgItemKind::Radio, IDC_FULL_WINDOW, "Geometria - Pełne Okno", RECT{224, 228, 536, 250}, group},
      {DlgItemKind::Radio, IDC_CURRENT_WINDOW, "Geometria - Bieżące okno", RECT{224, 254, 536, 276}},
      {DlgItemKind::Radio, IDC_VISIBLE_ONLY, "Geometria - tylko widoczne obiekty", RECT{224, 280, 536, 302}},
      {DlgItemKind::Check, IDC_TOOLPATHS, "Dołącz ścieżki narzędzia", RECT{244, 306, 536, 328}, group},
      {DlgItemKind::Radio, IDC_TOOL_FILE, "Plik narzędzia", RECT{224, 336, 536, 358}, group},
      {DlgItemKind::Radio, IDC_SUMMARY, "Podsumowanie programu", RECT{224, 362, 536, 384}},
      {DlgItemKind::Radio, IDC_NC_PROGRAM, "Program CNC", RECT{224, 388, 536, 410}},
      {DlgItemKind::Button, IDC_EDIT_LAYOUT, "Edytuj układ", RECT{224, 422, 380, 450}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{372, 472, 456, 498}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{464, 472, 548, 498}},
  };
  return t;
}

// ---------------------------------------------------------------------------
// The data page

CPrintDataDlg::CPrintDataDlg(COmbrixDoc* pDoc, COmbrixView* pView, const RECT& marginsPx)
    : m_pDoc(pDoc), m_pView(pView), m_rcMargins(marginsPx) {}

std::vector<std::pair<CString, CString>> CPrintDataDlg::Rows(const COmbrixDoc& doc) {
  return {
      {"Description", doc.m_strDescription},
      {"Part number", doc.m_strPartNumber},
      {"Program number", CString::Formatted("%d", doc.m_nProgramNumber)},
      {"Programmed by", doc.m_strProgrammer},
      {"Company", doc.m_strCompany},
      {"Date created",
       CString::Formatted("%s - %s", doc.m_CreatedTime.Format("%#x").GetString(),
                          doc.m_CreatedTime.Format("%#X").GetString())},
      {"File name", doc.GetPathName()},
      {"Post processor", doc.m_strPostProcessor},
      {"NC Program", doc.m_strNcFile},
      {"Notes", doc.m_strNotes},
  };
}

void CPrintDataDlg::PrintPage(CDC* pDC, int headerBandPx) {
  if (!pDC || !m_pDoc) return;
  const int width = pDC->GetDeviceCaps(HORZRES);
  const RECT box{m_rcMargins.left, m_rcMargins.top, width - m_rcMargins.right, m_rcMargins.top + headerBandPx};
  if (box.right > box.left && box.bottom > box.top) {
    const int oldMode = pDC->SetMapMode(MM_TEXT);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 90;
    SetFaceName(lf, "Arial");
    font.CreatePointFontIndirect(lf, pDC);
    CFont bold;
    lf.lfWeight = FW_BOLD;
    bold.CreatePointFontIndirect(lf, pDC);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CFont* oldFont = pDC->SelectObject(&font);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    const auto rows = Rows(*m_pDoc);
    // Ten rows fill the band but for a gap above the geometry.
    const int rowHeight = (box.bottom - box.top) * 9 / 10 / static_cast<int>(rows.size());
    const int split = box.left + (box.right - box.left) / 4;
    const int pad = std::max(1, rowHeight / 6);
    for (size_t i = 0; i <= rows.size(); ++i) {
      const int y = box.top + static_cast<int>(i) * rowHeight;
      pDC->MoveTo(box.left, y);
      pDC->LineTo(box.right, y);
    }
    const int bottom = box.top + static_cast<int>(rows.size()) * rowHeight;
    for (int x : {static_cast<int>(box.left), split, static_cast<int>(box.right)}) {
      pDC->MoveTo(x, box.top);
      pDC->LineTo(x, bottom);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const int y = box.top + static_cast<int>(i) * rowHeight + pad;
      pDC->SelectObject(&bold);
      pDC->TextOut(box.left + pad * 2, y, rows[i].first);
      pDC->SelectObject(&font);
      pDC->TextOut(split + pad * 2, y, rows[i].second);
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    pDC->SetMapMode(oldMode);
  }
  // The geometry under the block, through the view's print layer.
  if (m_pView) m_pView->OnDraw(pDC);
}

// ---------------------------------------------------------------------------
// The view's print hooks

namespace {
COmbrixPrintRecord* RecordOf(CPrintInfo* pInfo) {
  return pInfo ? static_cast<COmbrixPrintRecord*>(pInfo->m_lpUserData) : nullptr;
}
}  // namespace

BOOL COmbrixView::OnPreparePrinting(CPrintInfo* pInfo) {
  auto* record = new COmbrixPrintRecord;
  pInfo->m_lpUserData = record;
  int shown = 0, count = 0;
  if (m_pDoc) {
    for (CGeometry* g : m_pDoc->m_GeometryList) {
      if (!g) continue;
      ++count;
      shown += (g->m_nFlags & 1) ? 1 : 0;
    }
  }
  const bool hasOperations = m_pDoc && m_pDoc->GetOperationCount() > 0;
  record->m_nOptions = printopt::StartOptions(hasOperations, pInfo->m_bPreview, shown, count, m_bUserZoomed);

  auto dialog = std::make_unique<CPrintDialogXP>(m_pDoc, this);
  dialog->m_nOptions = record->m_nOptions;
  if (COmbrixApp* app = OmbrixApp()) app->GetMargins(dialog->m_dLeft, dialog->m_dRight, dialog->m_dTop, dialog->m_dBottom);
  dialog->m_strPdfPath = m_strPrintFile;
  pInfo->SetPrintDialog(std::move(dialog));
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(0xFFFF);
  if (!DoPreparePrinting(pInfo)) {
    delete record;
    pInfo->m_lpUserData = nullptr;
    return FALSE;
  }
  return TRUE;
}

void COmbrixView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* pInfo) {
  COmbrixPrintRecord* record = RecordOf(pInfo);
  if (!record) return;
  auto* dialog = static_cast<CPrintDialogXP*>(pInfo->m_pPD.get());
  if (!pInfo->m_bPreview) record->m_nOptions = dialog->m_nOptions;
  // The lists print with the dialog's margins too (without them they would
  // run to the paper's edge).
  record->m_dLeft = dialog->m_dLeft;
  record->m_dRight = dialog->m_dRight;
  record->m_dTop = dialog->m_dTop;
  record->m_dBottom = dialog->m_dBottom;
  if (record->m_nOptions & (printopt::kToolFile | printopt::kSummary | printopt::kNcProgram)) return;
  if (!pInfo->m_bPreview)
    if (COmbrixApp* app = OmbrixApp()) app->SetMargins(record->m_dLeft, record->m_dRight, record->m_dTop, record->m_dBottom);
  m_bPrintToolpaths = !pInfo->m_bPreview && (record->m_nOptions & printopt::kToolpaths) != 0;

  C3dPoint low, high;
  if (record->m_nOptions & (printopt::kVisibleOnly | printopt::kFullWindow)) {
    const C3dRect r = m_pDoc ? m_pDoc->GetViewExtents((record->m_nOptions & printopt::kFullWindow) ? TRUE : FALSE)
                             : C3dRect(C3dPoint(-50, -50, -50), C3dPoint(50, 50, 50));
    low = r.low;
    high = r.high;
  } else {
    RECT client{0, 0, 0, 0};
    if (IsWindow()) GetClientRect(&client);
    m_pView->DeviceToWorld(POINT{client.left, client.top}, 0.0, low);
    m_pView->DeviceToWorld(POINT{client.right, client.bottom}, 0.0, high);
  }
  record->m_xMin = std::min(low.x, high.x);
  record->m_xMax = std::max(low.x, high.x);
  record->m_yMin = std::min(low.y, high.y);
  record->m_yMax = std::max(low.y, high.y);
  record->m_dWidth = record->m_xMax - record->m_xMin;
  record->m_dHeight = record->m_yMax - record->m_yMin;
}

void COmbrixView::OnPrepareDC(CDC* /*pDC*/, CPrintInfo* pInfo) {
  // Every print is one page.
  if (pInfo && pInfo->m_nCurPage > 1) pInfo->m_bContinuePrinting = FALSE;
}

void COmbrixView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  COmbrixPrintRecord* record = RecordOf(pInfo);
  if (!record || !pDC) return;
  const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
  const RECT margins = MarginsToDevice(record->m_dLeft, record->m_dRight, record->m_dTop, record->m_dBottom, dpiX, dpiY);
  auto* printer = dynamic_cast<CPrinterDC*>(pDC);
  if (record->m_nOptions & (printopt::kToolFile | printopt::kSummary | printopt::kNcProgram)) {
    // The tool view, the operation list or the text view print with jobs
    // of their own; this run's document ends empty.
    if (m_pDoc && !(record->m_nOptions & printopt::kNcProgram)) {
      CPrintMarginsHint hint;
      hint.m_rect = margins;
      m_pDoc->UpdateAllViews(nullptr, (record->m_nOptions & printopt::kSummary) ? 32 : 31, &hint);
    }
    if (printer) printer->AbortDoc();
    return;
  }

  // The geometry page: a layer of its own over the area under the band, in
  // device pixels with y down; the layer negates y on a printer, so the
  // viewport is given with its vertical coordinates negated.
  const RECT area = GeometryArea(*record, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES), dpiX, dpiY);
  const RECT px{Round(area.left * dpiX / 2540.0), Round(area.top * dpiY / 2540.0), Round(area.right * dpiX / 2540.0),
                Round(area.bottom * dpiY / 2540.0)};
  const bool hasArea = px.right > px.left && px.bottom > px.top;
  const int oldMode = pDC->SetMapMode(MM_TEXT);
  auto layer = std::make_unique<C3dView>();
  layer->m_pDC = pDC;
  if (hasArea) {
    layer->SetViewport(px.left, -px.top, px.right, -px.bottom);
    layer->SetWorldExtents(C3dPoint(record->m_xMin, record->m_yMin, 0), C3dPoint(record->m_xMax, record->m_yMax, 0));
    layer->SetViewPlane(m_pView->GetViewPlane());
    layer->SetWorldWindow(record->m_xMin, record->m_yMin, record->m_xMax, record->m_yMax);
    layer->SetClipRect(px.left, px.top, px.right, px.bottom);  // the clip is in output coordinates
  }
  std::swap(m_pView, layer);
  const bool wasReady = m_bReady;
  m_bReady = hasArea;  // margins leaving no area print the data block alone
  if (record->m_nOptions & printopt::kDataPage) {
    CPrintDataDlg data(m_pDoc, this, margins);
    data.PrintPage(pDC, Round(record->m_dHeaderBand / kMmPerInch * dpiY));
  } else if (hasArea) {
    OnDraw(pDC);
  }
  m_bReady = wasReady;
  std::swap(m_pView, layer);
  pDC->SetMapMode(oldMode);
  m_bPrintToolpaths = false;
  if (IsWindow()) Invalidate();
}

void COmbrixView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* pInfo) {
  delete RecordOf(pInfo);
  if (pInfo) pInfo->m_lpUserData = nullptr;
  m_bPrintToolpaths = false;
}

CString COmbrixView::GetPrintTitle() const { return m_pDoc ? m_pDoc->GetTitle() : CString(); }

CWnd* COmbrixView::GetPrintParent() const { return const_cast<COmbrixView*>(this); }

BOOL COmbrixView::OnFilePrintCommand(UINT nID) {
  if (nID == ID_FILE_PRINT_PREVIEW) return OnFilePrintPreview() != nullptr;
  const BOOL printed = CPrintableView::OnFilePrint(nID == ID_FILE_PRINT_DIRECT);
  if (!printed && !GetPrintError().IsEmpty()) AfxMessageBox(GetPrintError(), MB_ICONEXCLAMATION);
  return printed;
}
