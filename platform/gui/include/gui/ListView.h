// CListView: a view that is a list control filling its pane. The control
// is the view itself; GetListCtrl gives it under its own type, so that code
// written against the list reads the same in a view and in a dialog.
#pragma once

#include "gui/ListCtrl.h"

class CListView : public CListCtrl {
 public:
  CListCtrl& GetListCtrl() { return *this; }
  const CListCtrl& GetListCtrl() const { return *this; }

  // The view's first fill, after its document is attached.
  virtual void OnInitialUpdate() {}
};
