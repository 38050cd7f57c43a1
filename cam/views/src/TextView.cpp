/*
 * Shows the NC program text of a document in an edit control and runs the file, print and font
 * commands on it. The text lives twice, in the edit control and in the pane's m_strText, and
 * m_bEditNewer tells when the control is ahead. TakeEditText carries typed text to the pane before
 * it saves or updates; ShowPaneText carries the pane's text back after a load. SetDocument makes
 * the pane, and until then the file operations return without doing anything.
 */
#include "views/TextView.h"

#include <cstdio>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/StringTable.h"
#include "gui/FileDialog.h"
#include "gui/FontDialog.h"
#include "views/OmbrixView.h"

namespace {
// The static local runs its initialiser once per process, so opening several views adds the string
// only once.
void RegisterTextViewStrings() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "34628 \"Postprocesor wygeneruje tutaj program NC.\\n\\nKliknij w dowolnym miejscu tego okna, aby opcje z "
        "menu Plik i Edycja odnosiły się do pliku wyświetlanego tutaj.\\nKliknij prawym przyciskiem myszy, aby "
        "uzyskać dostęp do funkcji Wytnij i Wklej.\"\n");
    return true;
  }();
  (void)registered;
}

constexpr BYTE kOutTrueTypePrecision = 4;
constexpr BYTE kFamilyModern = 0x30;

// Gives null when the application object is missing or of another class, so callers test the
// result.
COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }
}  // namespace

// The defaults are filled in first so that the structure is usable even when no application object
// is there to supply its own font.
LOGFONT EditViewFont() {
  LOGFONT font{};
  font.lfHeight = 16;
  font.lfWeight = 700;
  font.lfOutPrecision = kOutTrueTypePrecision;
  font.lfPitchAndFamily = kFamilyModern;
  if (COmbrixApp* app = OmbrixApp()) app->GetEditViewFont(font);
  return font;
}

// On cancel neither the caller's font nor the application's is touched. On OK the choice also goes
// to the application, where EditViewFont asks for it when the next view is made.
BOOL ChooseEditViewFont(CWnd* parent, LOGFONT& font) {
  CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  dialog.GetCurrentFont(&font);
  if (COmbrixApp* app = OmbrixApp()) app->SetEditViewFont(font);
  return TRUE;
}

CTextView::CTextView() : m_logFont(EditViewFont()) {
  RegisterTextViewStrings();
  MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  MapCommand(ID_FILE_SAVE, [this] { SaveFile(); });
  MapCommand(ID_FILE_SAVE_AS, [this] { SaveFileAs(); });
  MapCommand(ID_CHOOSE_FONT, [this] { OnChooseFont(); });
  MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(FALSE); });
  MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(TRUE); });
  MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  MapMessage(WM_TEXT_POSTPROCESS_START, [this](WPARAM, LPARAM) {
    if (m_pPane) m_pPane->OnPostProcessStart();
    // Clearing the flag keeps a later TakeEditText from treating the emptied control as typed
    // text.
    m_bEditNewer = false;
    SetText(CString());
    RedrawWindow();
    return LRESULT{0};
  });
}

CTextView::~CTextView() {
  // The document was given a pointer to m_observer, a member that dies with this view, so it must
  // be withdrawn here.
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

BOOL CTextView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CEditView::Create(WS_VISIBLE, rect, pParentWnd, nID)) return FALSE;
  // SetDocument copies the control's limit into the pane, so Create has to come first for the pane
  // to get this value.
  SetLimitText(static_cast<UINT>(CNcTextPane::kDefaultTextLimit));
  return TRUE;
}

// The pane refers to its document, so it is dropped and made anew on each change. Null leaves the
// view detached, with no pane.
void CTextView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  m_pPane.reset();
  if (!m_pDoc) return;
  m_pDoc->AddView(&m_observer);
  m_pPane = std::make_unique<CNcTextPane>(*m_pDoc);
  m_pPane->m_nTextLimit = GetLimitText();
  // The view passes itself as LPARAM, which lets a receiver tell which view's text was loaded.
  m_pPane->m_tellFrame = [this](WPARAM loaded) {
    if (CWnd* main = AfxGetMainWnd())
      main->SendMessageToDescendants(WM_TEXT_LOADED, loaded, reinterpret_cast<LPARAM>(this));
  };
}

void CTextView::ShowPaneText() {
  m_bEditNewer = false;
  if (m_pPane) SetText(m_pPane->m_strText);
}

// Without newer text in the control this does nothing, so it can be called before any step that
// reads the pane's text.
void CTextView::TakeEditText() {
  if (!m_pPane || !m_bEditNewer) return;
  m_pPane->m_strText = GetText();
  m_bEditNewer = false;
}

void CTextView::OnInitialUpdate() {
  if (!m_pPane) return;
  SetFont(m_logFont, FALSE);
  m_pPane->m_bModified = FALSE;
  m_pPane->SetPathFromDocument();
  // A path that could not be loaded is forgotten, so OnFileOpen later sends changed text through
  // Save As instead of to that path.
  if (!LoadFile()) m_pPane->m_strPath.Empty();
}

void CTextView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/) {
  if (!m_pPane) return;
  // Typed text is taken first; otherwise a redraw from the pane would overwrite it in the control.
  TakeEditText();
  if (m_pPane->OnUpdate(lHint)) ShowPaneText();
}

void CTextView::SetPathFromDocument() {
  if (m_pPane) m_pPane->SetPathFromDocument();
}

BOOL CTextView::LoadFile() {
  if (!m_pPane) return FALSE;
  const BOOL loaded = m_pPane->LoadFile();
  // The control is refreshed after a failed load too, so it matches whatever the pane then holds.
  ShowPaneText();
  return loaded;
}

BOOL CTextView::SaveFile() {
  if (!m_pPane) return FALSE;
  TakeEditText();
  return m_pPane->SaveFile();
}

void CTextView::AskSave() {
  if (!m_pPane) return;
  TakeEditText();
  m_pPane->AskSave();
}

// Without a document, a postprocessor name or the application the extension is "pun".
CString CTextView::FileExtension() const {
  COmbrixApp* app = OmbrixApp();
  if (!m_pDoc || m_pDoc->m_strPostProcessor.IsEmpty() || !app) return "pun";
  return app->GetPostProcessorString(m_pDoc->m_strPostProcessor.GetString());
}

// Needs a pane, which the callers check. Returns an empty string on cancel. With the extension
// "pun" the filter reads "NC program files (*.pun)|*.pun||".
CString CTextView::ChooseFile(BOOL bOpen) {
  const CString ext = FileExtension();
  char filter[160];
  std::snprintf(filter, sizeof filter, "NC program files (*.%s)|*.%s||", ext.GetString(), ext.GetString());
  CFileDialog dialog(bOpen, ext.GetString(), m_pPane->m_strPath.GetString(), CFileDialog::OFN_OVERWRITEPROMPT, filter,
                     this);
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

BOOL CTextView::SaveFileAs() {
  if (!m_pPane) return FALSE;
  const CString chosen = ChooseFile(FALSE);
  if (chosen.IsEmpty()) return FALSE;
  TakeEditText();
  return m_pPane->SaveFileAs(chosen.GetString());
}

void CTextView::OnFileOpen() {
  if (!m_pPane) return;
  // Changed text is written without a question before another file is chosen: to its own path if
  // it has one, otherwise through Save As.
  TakeEditText();
  if (m_pPane->m_bModified) {
    if (!m_pPane->m_strPath.IsEmpty()) SaveFile();
    else SaveFileAs();
  }
  const CString chosen = ChooseFile(TRUE);
  if (chosen.IsEmpty()) return;
  m_pPane->m_strPath = chosen;
  // The document takes over the chosen path only while its count of NC files is zero or less.
  if (m_pDoc->m_nNcFileCount <= 0) m_pDoc->m_strNcFile = chosen;
  LoadFile();
}

void CTextView::OnChooseFont() {
  if (ChooseEditViewFont(this, m_logFont)) SetFont(m_logFont, TRUE);
}

CString CTextView::GetPrintTitle() const { return m_pDoc ? m_pDoc->GetTitle() : CString(); }

// A change only sets flags; the text itself is copied later by TakeEditText, so typing does not
// copy the whole program each time.
void CTextView::OnEditChange() {
  if (!m_pPane) return;
  m_bEditNewer = true;
  m_pPane->m_bModified = TRUE;
  m_pDoc->SetModifiedFlag();
}

void CTextView::OnEditMouseMove(POINT point) { m_ptMouse = point; }

void CTextView::OnSize(UINT nType, int cx, int cy) {
  CEditView::OnSize(nType, cx, cy);
  ShowTip();
}

void CTextView::ShowTip() {
  COmbrixApp* app = OmbrixApp();
  if (!app || app->GetShowTips() != 1 || !m_pFrame) return;
  m_pFrame->ShowTip(LoadResString(IDS_TEXT_TIP), m_ptMouse, 0);
}
