// The windows of the two dialogs whose forms work on a report list: the
// work groups (339), whose list shows each group's picture and a state
// picture for groups with and without members, and the tool renumbering
// (292), whose new numbers are edited in place. Each list is made over
// the space its template leaves for it and handed to the form.
#pragma once

#include <memory>

#include "dialogs/FormDialog.h"
#include "forms/RepeatForms.h"
#include "forms/WorkGroupForms.h"
#include "gui/ImageList.h"
#include "gui/ListCtrl.h"
#include "norvatui/ComboListCtrl.h"

// A form's rows over a list control; a combo list takes the read-only
// column and the editor's characters as well.
class CFormListCtrlRows : public CFormListRows {
 public:
  explicit CFormListCtrlRows(CListCtrl& list) : m_list(list) {}
  int GetListWidth() const override;
  void AddExtendedStyle(DWORD style) override { m_list.SetExtendedStyle(m_list.GetExtendedStyle() | style); }
  void InsertColumn(int column, const char* heading, int width, int format = 0) override {
    m_list.InsertColumn(column, heading, format == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
  }
  int GetColumnWidth(int column) const override { return m_list.GetColumnWidth(column); }
  void SetReadOnlyColumn(int column) override;
  void SetValidChars(int column, const char* chars) override;
  int GetRowCount() const override { return m_list.GetItemCount(); }
  int InsertRow(int row, const char* text) override { return m_list.InsertItem(row, text, 0); }
  void DeleteRow(int row) override { m_list.DeleteItem(row); }
  void DeleteAllRows() override { m_list.DeleteAllItems(); }
  void SetCell(int row, int column, const char* text) override { m_list.SetItemText(row, column, text); }
  CString GetCell(int row, int column) const override { return m_list.GetItemText(row, column); }
  void SetRowImages(int row, int image, int stateImage) override;
  int GetRowImage(int row) const override;
  int GetRowStateImage(int row) const override {
    return static_cast<int>(m_list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12);
  }
  void SetRowData(int row, uintptr_t data) override { m_list.SetItemData(row, data); }
  uintptr_t GetRowData(int row) const override { return m_list.GetItemData(row); }
  bool IsRowSelected(int row) const override { return m_list.GetItemState(row, LVIS_SELECTED) != 0; }
  void SelectRow(int row, bool select) override { m_list.SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED); }
  void FocusRow(int row) override;
  int GetFocusRow() const override { return m_list.GetNextItem(-1, LVNI_FOCUSED); }

 private:
  CListCtrl& m_list;
};

class CWorkGroupDlg : public CFormDialog {
 public:
  CWorkGroupDlg(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CWorkGroupDlg() override;

  CListCtrl& List() { return m_list; }
  CWorkGroupForm* GroupForm() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  CListCtrl m_list;
  CImageList m_images;
  CImageList m_states;
  std::unique_ptr<CFormListCtrlRows> m_pRows;
};

class CRenumberToolsDlg : public CFormDialog {
 public:
  CRenumberToolsDlg(CRenumberToolsDlgFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CRenumberToolsDlg() override;

  CListCtrlEx& List() { return m_list; }
  CRenumberToolsForm* RenumberForm() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  CListCtrlEx m_list;
  std::unique_ptr<CFormListCtrlRows> m_pRows;
};

// Registers the two windows in the edit host (once).
void RegisterWorkGroupDialogs();
