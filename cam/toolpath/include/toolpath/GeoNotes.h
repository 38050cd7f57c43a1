// CGeoNotes: a note that the drawing program hands over with its machining
// geometry: a value, a position and a text. Archive form: the value (4 bytes),
// the text, then the position in the point's own form.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CGeoNotes : public CObject {
  DECLARE_SERIAL(CGeoNotes)

 public:
  int32_t m_nValue = 0;
  C3dPoint m_ptPosition;
  CString m_strText;

  CGeoNotes() = default;
  void Serialize(CArchive& ar) override;
};
