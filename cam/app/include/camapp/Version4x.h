// CVersion4x: the reader of drawings of the CAD program's major version 4.
// A drawing is a run of fixed 72-byte records (little-endian, single
// precision), byte 71 being the record type. Section headers (type 49):
// the first opens the entity section (drawing scale at 44, the section's
// record count with the header at 56, units at 68: 3 millimetres, else
// inches), the second opens a section the import skips, the third ends it.
//
// The import makes two passes: the first keeps the entity section's
// records in memory, the second builds the named patterns, contours and
// profiles of the document from them. File errors are never shown: the
// message id and the file name go to the document's deferred error.
#pragma once

#include <array>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class CGeometry;
class COmbrixDoc;

class CVersion4x {
 public:
  static constexpr int kRecordSize = 72;
  using CRecord = std::array<BYTE, kRecordSize>;

  // Record types.
  enum : int {
    kPoint = 1,
    kLine = 2,
    kArc = 4,
    kPatternHeader = 12,
    kContourHeader = 13,
    kProfileHeader = 14,
    kEndOfGeometry = 20,
    kSectionHeader = 49,
  };

  // Stores the document and the path and clears the state; 1.
  int Open(int mode, COmbrixDoc* doc, const char* path);
  // 1 when the drawing was read, 0 when it could not be opened (the error
  // is then in the document and nothing was imported).
  int ImportGeometry();
  const CString& GetFilePath() const { return m_strPath; }
  // The file name without folder and extension.
  CString GetFileTitle() const;
  void SetError(UINT id, const char* fileName);
  // One record by its type; spans that come while no suitable geometry is
  // open are dropped.
  void ProcessRecord(const CRecord& record);
  // The header's name: bytes 69, 68, 66, 67, 64, 65, 62, 63, lower case,
  // without trailing blanks.
  static CString GetRecordName(const CRecord& record);

 private:
  void AddPoint(const CRecord& record);
  void AddLine(const CRecord& record);
  void AddArc(const CRecord& record);
  void BeginPattern(const CRecord& record);
  void BeginContour(const CRecord& record);
  void BeginProfile(const CRecord& record);
  void BeginGeometry(const CRecord& record, int kind, bool levels);

  int m_nMode = 0;
  COmbrixDoc* m_pDoc = nullptr;
  CString m_strPath;
  CGeometry* m_pGeometry = nullptr;
  // 0 none, 12 a pattern is open, 13 a contour or profile.
  int m_nState = 0;
  bool m_bHeaderSeen = false;
  BOOL m_bInch = FALSE;
  double m_dDrawingScale = 1.0;
};
