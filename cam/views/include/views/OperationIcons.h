// The pictures of the operation list and the program tree: the 48 icons
// of the operations (16 × 16, white transparent) and the 5 check images
// (16 × 16, pure red transparent): 1 disabled, 2 enabled, 3 disabled and
// current, 4 enabled and current, 5 the run stopped here.
#pragma once

#include <QImage>

class CImageList;

enum : unsigned { IDB_OPERATION_ICONS = 157, IDB_CHECK_STATES = 172 };

constexpr int kOperationIconCount = 48;
constexpr int kCheckStateCount = 5;

// The strips, one picture after another.
QImage DrawOperationIcons();
QImage DrawCheckStates();
// Image lists made from the strips; false when the list cannot be made.
bool CreateOperationIcons(CImageList& list);
bool CreateCheckStates(CImageList& list);
