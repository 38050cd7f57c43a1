/*
 * Shows the form for choosing post-processor files with a list that has drawn check boxes. A click
 * in the list goes to the form, which works on the rows through m_pRows. The list and its state
 * pictures come first, then the rows, then the base OnInitDialog, which starts the form.
 */
#include "dialogs/PostDialogs.h"

#include <QImage>
#include <QPainter>

#include "dialogs/DialogHost.h"

namespace {

constexpr int kImageSize = 16;
constexpr COLORREF kRed = RGB(255, 0, 0);  // left out of the pictures

// The state pictures: 1 an empty check box, 2 a ticked one.
QImage CheckImages() {
  // The first square, at x = 0, is state 1 and the second, at x = 16, is state 2, since state 0
  // means no picture.
  QImage strip(kImageSize * 2, kImageSize, QImage::Format_ARGB32);
  strip.fill(QColor(255, 0, 0));
  QPainter p(&strip);
  for (int i = 0; i < 2; ++i) {
    const int x = i * kImageSize;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(x + 2, 2, 11, 11);
  }
  // The tick goes into the second box: from x = 20 down to 23, then up to 28.
  p.setPen(QPen(QColor(0, 110, 0), 2));
  p.drawLine(kImageSize + 4, 8, kImageSize + 7, 11);
  p.drawLine(kImageSize + 7, 11, kImageSize + 12, 4);
  return strip;
}

}  // namespace

CPostProcessorFilesWnd::CPostProcessorFilesWnd(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {
  MapMessage(WM_NOTIFY, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The id and code are tested before the cast, as they tell which structure lParam points to.
    if (hdr && hdr->idFrom == 1066 && hdr->code == NM_CLICK && FilesForm()) {
      const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      FilesForm()->OnNotify(1066, NM_CLICK, hit->iItem);
    }
    return 0;
  });
}

// The form outlives this class's members, so its pointer to the rows is cleared before they go.
CPostProcessorFilesWnd::~CPostProcessorFilesWnd() {
  if (FilesForm()) FilesForm()->SetRows(nullptr);
}

CPostProcessorFilesDlg* CPostProcessorFilesWnd::FilesForm() const {
  return dynamic_cast<CPostProcessorFilesDlg*>(GetForm());
}

BOOL CPostProcessorFilesWnd::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                kPostFilesListRect, this, 1066);
  // Without the pictures the list still works, but shows no boxes.
  if (m_states.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 2, 1)) {
    m_states.Add(CheckImages(), kRed);
    m_list.SetImageList(&m_states, LVSIL_STATE);
  }
  if (CPostProcessorFilesDlg* form = FilesForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

void RegisterPostDialogs() {
  // Registers once, however often it is called.
  static const bool done = [] {
    RegisterPostForms();
    RegisterNcDialog(IDD_POST_FILES, [](CNcDocument* pDoc, CNcDialogFields& f) {
      CPostProcessorFilesWnd dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
