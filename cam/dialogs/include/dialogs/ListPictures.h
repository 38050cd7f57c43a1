// The pictures of the geometry and work-group lists, 16 × 16 each: the
// small images (picture 155, white left out: 0 a point pattern, 1 a
// contour, 2 a profile, 3 a grid, 4 a work group, 5 any other geometry)
// and the state images (picture 172, pure red left out: 1 an empty frame,
// hidden or without members, 2 a frame holding shapes, shown or with
// members, 3 a tick, 4 a cross, 5 a dot).
#pragma once

#include <QImage>

#include "core/Types.h"

class CImageList;

enum : UINT { IDB_LIST_IMAGES = 155, IDB_LIST_STATES = 172 };

QImage DrawListImages();
QImage DrawListStates();
// Image lists made from the strips; false when the list cannot be made.
bool CreateListImages(CImageList& list);
bool CreateListStates(CImageList& list);
