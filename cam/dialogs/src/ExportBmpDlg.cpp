/*
 * Captures the window m_pSource at a chosen colour depth, shows the picture scaled to fit and
 * saves it under the typed name. Choosing a depth captures again at once into m_preview, and the
 * saving data exchange writes that same picture, so the file holds what was last previewed. An
 * error while writing fails the exchange after a message.
 */
#include "dialogs/ExportBmpDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "dialogs/WindowBitmap.h"
#include "gui/FileDialog.h"
#include "norvat/Folder.h"

namespace {
// Runs parallel to kChoiceModes and to the order of the radio buttons in Template: entry i of each
// means the same choice. A new depth needs all three, and the count 6 in CaptureModeOfChoice and
// OnCommand.
constexpr UINT kChoiceIds[] = {CExportBmpDlg::IDC_MONOCHROME, CExportBmpDlg::IDC_EGA, CExportBmpDlg::IDC_VGA,
                               CExportBmpDlg::IDC_HICOLOR, CExportBmpDlg::IDC_TRUECOLOR24,
                               CExportBmpDlg::IDC_TRUECOLOR32};
constexpr int kChoiceModes[] = {0, 3, 5, 6, 8, 10};
}  // namespace

void RegisterExportBmpDialog() { RegisterDialogTemplate(CExportBmpDlg::Template()); }

CExportBmpDlg::CExportBmpDlg(CWnd* pParent) : CDialog(IDD, pParent) { RegisterExportBmpDialog(); }

DlgTemplate CExportBmpDlg::Template() {
  DlgTemplate t;
  t.id = IDD;
  t.caption = "Eksportuj rysunek jako bitmapę";
  t.cx = 520;
  t.cy = 330;
  // WS_GROUP starts the radio group at IDC_MONOCHROME, the button DDX_Radio counts from: m_nDepth
  // 0 is that button and 5 the last.
  const DWORD group = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  t.items = {
      {DlgItemKind::Static, 0, "Nazwa pliku", RECT{12, 12, 120, 34}},
      {DlgItemKind::Edit, IDC_FILE_NAME, "", RECT{122, 10, 400, 34}},
      {DlgItemKind::Button, IDC_BROWSE, "Przeglądaj", RECT{408, 10, 508, 36}},
      {DlgItemKind::Group, 0, "Głębia koloru", RECT{12, 46, 230, 262}},
      {DlgItemKind::Radio, IDC_MONOCHROME, "Monochromatyczna", RECT{24, 70, 222, 92}, group},
      {DlgItemKind::Radio, IDC_EGA, "16 kolorów - EGA", RECT{24, 100, 222, 122}},
      {DlgItemKind::Radio, IDC_VGA, "256 kolorów - VGA", RECT{24, 130, 222, 152}},
      {DlgItemKind::Radio, IDC_HICOLOR, "64k color - 16bit", RECT{24, 160, 222, 182}},
      {DlgItemKind::Radio, IDC_TRUECOLOR24, "TrueColor - 24bit", RECT{24, 190, 222, 212}},
      {DlgItemKind::Radio, IDC_TRUECOLOR32, "TrueColor 32bit", RECT{24, 220, 222, 242}},
      {DlgItemKind::Static, IDC_PREVIEW, "", RECT{242, 52, 508, 262}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{332, 290, 416, 316}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{424, 290, 508, 316}},
  };
  return t;
}

// Choice 4 gives mode 8, for example; an index outside 0 to 5 gives -1 instead of reading past the
// table.
int CExportBmpDlg::CaptureModeOfChoice(int choice) {
  return choice >= 0 && choice < 6 ? kChoiceModes[choice] : -1;
}

BOOL CExportBmpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // These two must agree: kChoiceModes[4] is 8, the 24 bit button. UpdateData then shows the
  // button and RefreshPreview captures in that mode.
  m_nCaptureMode = 8;
  m_nDepth = 4;
  UpdateData(FALSE);
  RefreshPreview();
  return TRUE;
}

void CExportBmpDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
  DDX_Radio(pDX, IDC_MONOCHROME, m_nDepth);
  // Filling the controls stops here; without this test, opening the dialog would already try to
  // write the file.
  if (!pDX->m_bSaveAndValidate) return;
  const CString error = WritePreview();
  if (error.IsEmpty()) return;
  AfxMessageBox(error, MB_ICONEXCLAMATION);
  // Names the control that Fail puts the focus back on, so it has to come before Fail.
  pDX->PrepareEditCtrl(IDC_FILE_NAME);
  pDX->Fail();
}

BOOL CExportBmpDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int i = 0; i < 6; ++i)
      if (kChoiceIds[i] == id) {
        // The typed name stays: a click exchanges nothing.
        m_nCaptureMode = kChoiceModes[i];
        // m_nDepth keeps its old value until the next exchange; the capture depends on
        // m_nCaptureMode alone.
        RefreshPreview();
        return TRUE;
      }
    if (id == IDC_BROWSE) {
      Browse();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// A capture that yields no picture is not reported here: the preview stays blank and WritePreview
// refuses to save.
void CExportBmpDlg::RefreshPreview() {
  CaptureWindowDib(m_pSource, m_nCaptureMode, m_preview);
  DrawPreview();
}

void CExportBmpDlg::DrawPreview() {
  CWnd* item = GetDlgItem(IDC_PREVIEW);
  // Null when the control is missing or is not a label; there is then nothing to draw on.
  auto* label = item ? qobject_cast<QLabel*>(item->GetSafeHwnd()) : nullptr;
  if (!label) return;
  QPixmap picture(label->size());
  // A new pixmap has undefined content, and the fitted picture may leave margins, so the whole
  // area is filled first.
  picture.fill(label->palette().color(QPalette::Base));
  std::vector<uint32_t> pixels;
  if (m_preview.Decode(pixels) && !pixels.empty()) {
    // The image uses the vector's memory without copying it, so pixels must live until drawImage
    // is done. Four bytes a pixel need no padding: a row 100 wide takes 400 bytes.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), m_preview.GetWidth(), m_preview.GetHeight(),
                       QImage::Format_ARGB32);
    const RECT fit = FitDibRect(RECT{0, 0, picture.width(), picture.height()}, m_preview.GetWidth(), m_preview.GetHeight());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top), image);
  }
  label->setPixmap(picture);
}

void CExportBmpDlg::Browse() {
  // Only the typed name is taken: an exchange in would write the file.
  m_strFileName = GetItemText(IDC_FILE_NAME);
  CString initial = m_strFileName;
  // Without a typed name the browser opens on the pictures folder with a pattern; otherwise it
  // proposes the typed name with the extension bmp.
  if (initial.IsEmpty()) initial = CFolder::GetPicturesFolder() + "/*.bmp";
  else CFolder::SetExtension(initial, "bmp");
  // OFN_NOCHANGEDIR keeps the working folder, against which WritePreview resolves a name without a
  // slash.
  CFileDialog dialog(FALSE, "bmp", initial,
                     CFileDialog::OFN_OVERWRITEPROMPT | CFileDialog::OFN_NOCHANGEDIR | CFileDialog::OFN_PATHMUSTEXIST,
                     kFilter, this);
  // The dialog gets a pointer to this object, so it must live until DoModal returns.
  CPlacesBar places;
  places.AddPlace(CFolder::GetPicturesFolder());
  places.AddPlace(CFolder::GetPersonalFolder());
  dialog.SetPlacesBar(&places);
  if (dialog.DoModal() != IDOK) return;
  m_strFileName = dialog.GetPathName();
  SetItemText(IDC_FILE_NAME, m_strFileName);
}

// Returns an empty string on success, otherwise the message that DoDataExchange shows.
CString CExportBmpDlg::WritePreview() const {
  if (m_strFileName.IsEmpty()) return "Podaj nazwę pliku.";
  if (m_preview.IsEmpty()) return CString::Formatted("Nie można zapisać pliku %s: brak obrazu.", m_strFileName.GetString());
  const CString target = m_strFileName;
  const int slash = target.ReverseFind('/');
  // "/a/b.bmp" gives "/a", "/b.bmp" has its slash at 0 and gives "/", and "b.bmp" has none and
  // gives ".".
  const CString folder = slash > 0 ? target.Left(slash) : CString(slash == 0 ? "/" : ".");
  // A folder of its own beside the target: the new file is complete before
  // it replaces the old one, and a failure leaves the old one as it was.
  CTempFolder temp("tmp", folder);
  if (!temp.IsValid())
    return CString::Formatted("Nie można zapisać pliku %s: %s.", target.GetString(), std::strerror(errno));
  const CString written = temp.Child("export.bmp");
  if (!m_preview.SaveFile(written))
    return CString::Formatted("Nie można zapisać pliku %s: brak miejsca na dysku lub brak dostępu.", target.GetString());
  // A rename cannot cross file systems, which is a further reason for the temporary folder to lie
  // beside the target.
  if (std::rename(written, target) != 0)
    return CString::Formatted("Nie można zapisać pliku %s: %s.", target.GetString(), std::strerror(errno));
  return CString();
}
