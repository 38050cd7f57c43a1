#include "views/ListPane.h"

#include "camapp/OmbrixApp.h"
#include "core/StringTable.h"
#include "gui/ImageList.h"
#include "gui/ListCtrl.h"
#include "views/OmbrixView.h"

void PrepareListPane(CListCtrl& list, CImageList& small, CImageList& states, const char* heading, int width) {
  if (list.GetItemCount() > 0) {
    list.DeleteAllItems();
    list.DeleteColumn(0);
  }
  list.SetImageList(&small, LVSIL_SMALL);
  list.SetImageList(&states, LVSIL_STATE);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT |
                        LVS_EX_UNDERLINEHOT);
  if (list.GetColumnCount() == 0) list.InsertColumn(0, heading, LVCFMT_LEFT, width);
}

void ShowListPaneTip(CListCtrl& list, IOmbrixViewFrame* frame, POINT point, UINT helpId) {
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  if (!app || app->GetShowTips() == 0 || !frame) return;
  const int row = list.HitTest(point);
  if (row >= 0) frame->ShowTip(list.GetItemText(row, 0), point, 0);
  else frame->ShowTip(LoadResString(helpId), point, 1);
}

void ClearRowMarks(CListCtrl& list) {
  for (int i = 0; i < list.GetItemCount(); ++i)
    list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK);
}
