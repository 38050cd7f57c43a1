// What the lists in the document window's left column share: their set-up
// on a fill, the tip they send their frame, and the end of a drag.
#pragma once

#include "core/Types.h"

class CImageList;
class CListCtrl;
class IOmbrixViewFrame;

// Empties the list of rows and its column when it has rows, gives it the
// small and state pictures, adds grid lines, track select, full-row select
// and hot underlining, and makes its one column when it has none.
void PrepareListPane(CListCtrl& list, CImageList& small, CImageList& states, const char* heading, int width);
// With tips on: the text of the row under the point (flag 0), or the
// pane's own help text (flag 1).
void ShowListPaneTip(CListCtrl& list, IOmbrixViewFrame* frame, POINT point, UINT helpId);
// Every row's selection, focus, cut, drop-highlight and overlay cleared.
void ClearRowMarks(CListCtrl& list);
