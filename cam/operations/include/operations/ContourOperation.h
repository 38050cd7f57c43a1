// What the operations along a named contour share besides their own
// fields: the parameters and description texts of the listing, the
// listing line, the executable copy and the copy itself. T has the fields
// m_nDirection, m_nSide, m_strContour, m_bRetract, m_dWorkSurface and
// m_dDepth, and its own GetOpName.
#pragma once

#include "core/OutOfMemory.h"
#include "model/NcData.h"
#include "operations/OperationDocument.h"

template <class T>
class CContourOperation : public CNC_Data {
 public:
  // "direction, side, contours" and ", RETRACT" or a blank.
  void GetOpParameters(CString& text) override {
    const T& op = Self();
    text = ContourOpParameters(op.m_nDirection, op.m_nSide, op.m_strContour, op.m_bRetract != 0);
  }
  // "name "contours", direction, side At Z.., .. deep".
  void GetOpDescription(CString& text) override {
    CString name;
    GetOpName(name);
    const T& op = Self();
    text = ContourOpDescription(name, op.m_nDirection, op.m_nSide, op.m_strContour, op.m_dWorkSurface, op.m_dDepth);
  }
  void WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) override { WriteStandardListing(file, indent); }
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override { return CreateCloneExecutable(more); }
  // A copy; null, after the memory message, when memory runs out.
  CNC_Data* Clone() override {
    CNC_Data* copy = nullptr;
    ReportOutOfMemory([&] { copy = new T(Self()); });
    return copy;
  }

 private:
  const T& Self() const { return static_cast<const T&>(*this); }
};
