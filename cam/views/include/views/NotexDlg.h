// CNotexDlg: the modeless window in which the user reads and edits the
// notes of a CAM document, blue on light yellow. Opening it marks a
// document whose notes were closed as modified (the notes-shown flag is
// saved with it); a save of the document with edited notes asks whether
// they go into the document (SaveNotes), and so does closing the window.
#pragma once

#include "gui/Dialog.h"
#include "norvatui/ColoredEdit.h"

class CChildFrame;
class COmbrixDoc;

class CNotexDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 258,
    IDC_NOTES = 1042,
    IDS_SAVE_NOTES = 34472,
  };
  static constexpr COLORREF kTextColour = 0xFF0000;
  static constexpr COLORREF kBackColour = 0xDFFFFF;

  explicit CNotexDlg(CChildFrame* pFrame);
  ~CNotexDlg() override;

  void SetDocument(COmbrixDoc* pDoc) { m_pDoc = pDoc; }
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  // The window beside the frame at (x, y) with its template size.
  BOOL Create();
  void SetTitle(const char* title);
  // The edited text into the document after question 34472 answered Yes;
  // FALSE for another document, unedited notes or No.
  BOOL SaveNotes(COmbrixDoc* pDoc);
  // Closes as Cancel does (asking about edited notes).
  void Close();
  CColoredEdit& GetEdit() { return m_edit; }

  int m_x = 20;
  int m_y = 20;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void PostNcDestroy() override;

 private:
  // Yes copies the edit's text into the document.
  bool AskToKeepEdits();
  CColoredEdit m_edit;
  COmbrixDoc* m_pDoc = nullptr;
  CChildFrame* m_pFrame = nullptr;
  bool m_bClosing = false;
};

// The notes-shown flag kept with the document.
bool GetNotesShown(const COmbrixDoc& doc);
void SetNotesShown(COmbrixDoc& doc, bool shown);
