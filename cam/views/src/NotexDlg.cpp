#include "views/NotexDlg.h"

#include <QPlainTextEdit>

#include "camapp/OmbrixDoc.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "views/ChildFrame.h"

namespace {

// The document's option word that keeps whether its notes were open.
constexpr int kNotesShownOption = 13;
constexpr int kMargin = 11;

void RegisterNotesResources() {
  static const bool registered = [] {
    DlgTemplate t;
    t.id = CNotexDlg::IDD;
    t.caption = "Notatki";
    t.cx = 320;
    t.cy = 240;
    DlgItemTemplate edit;
    edit.kind = DlgItemKind::MultiEdit;
    edit.id = CNotexDlg::IDC_NOTES;
    edit.rect = RECT{kMargin, kMargin, t.cx - kMargin, t.cy - kMargin};
    t.items.push_back(edit);
    RegisterDialogTemplate(t);
    (void)AppStringTable().AddResource(
        "34472 \"Notatki rysunku zostały zmienione.\\nCzy chcesz zapisać zmienioną wersję?\"\n");
    return true;
  }();
  (void)registered;
}

}  // namespace

bool GetNotesShown(const COmbrixDoc& doc) { return doc.m_OptionBlock[kNotesShownOption] != 0; }
void SetNotesShown(COmbrixDoc& doc, bool shown) { doc.m_OptionBlock[kNotesShownOption] = shown ? 1 : 0; }

CNotexDlg::CNotexDlg(CChildFrame* pFrame) : CDialog(IDD, pFrame), m_pFrame(pFrame) {
  RegisterNotesResources();
  MapNotify(IDC_NOTES, EN_CHANGE, [this] {
    if (m_pDoc) m_pDoc->SetModifiedFlag(TRUE);
  });
}

CNotexDlg::~CNotexDlg() = default;

BOOL CNotexDlg::Create() {
  if (!CDialog::Create(IDD, m_pFrame)) return FALSE;
  SetWindowPos(nullptr, m_x, m_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CNotexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_edit.SubclassEdit(IDC_NOTES, this);
  m_edit.SetColors(kTextColour, kBackColour);
  // Notes wrap at the window's width: only the vertical scroll bar shows.
  if (auto* text = qobject_cast<QPlainTextEdit*>(m_edit.GetSafeHwnd())) {
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  if (m_pDoc) {
    SetItemText(IDC_NOTES, m_pDoc->m_strNotes.GetString());
    SetItemModify(IDC_NOTES, false);
    SetTitle(m_pDoc->GetTitle().GetString());
    // Open notes are saved with the document.
    if (!GetNotesShown(*m_pDoc)) m_pDoc->SetModifiedFlag(TRUE);
    SetNotesShown(*m_pDoc, true);
  }
  return FALSE;
}

void CNotexDlg::SetTitle(const char* title) {
  SetWindowText(CString::Formatted("Notes : %s", title ? title : "").GetString());
}

bool CNotexDlg::AskToKeepEdits() {
  if (!m_pDoc || !IsWindow() || !GetItemModify(IDC_NOTES)) return false;
  if (AfxMessageBox(IDS_SAVE_NOTES, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  m_pDoc->m_strNotes = GetItemText(IDC_NOTES);
  SetItemModify(IDC_NOTES, false);
  return true;
}

BOOL CNotexDlg::SaveNotes(COmbrixDoc* pDoc) {
  if (!pDoc || pDoc != m_pDoc) return FALSE;
  return AskToKeepEdits() ? TRUE : FALSE;
}

void CNotexDlg::OnCancel() { Close(); }

void CNotexDlg::Close() {
  if (m_bClosing) return;
  m_bClosing = true;
  if (m_pFrame) m_pFrame->NotesClosed();
  m_pFrame = nullptr;
  AskToKeepEdits();
  DestroyWindow();
}

void CNotexDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_edit.IsWindow()) {
    RECT r;
    m_edit.GetWindowRect(&r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(&topLeft);
    m_edit.MoveWindow(topLeft.x, topLeft.y, cx - kMargin - topLeft.x, cy - kMargin - topLeft.y);
  }
}

void CNotexDlg::PostNcDestroy() {
  if (m_pDoc) SetNotesShown(*m_pDoc, false);
  delete this;
}
