// COmbrix4x: the reader of CAM program files of the program's major version
// 4. The file is a stream of binary records (no header, no count, numbers
// little-endian):
//
//   label    1 byte when it is a blank or NUL (no label), else 8 bytes, the
//            label being the text up to the first blank
//   code     16-bit signed: 80..314 or 32000
//   count    16-bit signed: 0..20 parameters
//   each parameter: a 16-bit kind; kind 0 is followed by a 4-byte float,
//            a negative kind by an 8-byte text; a positive kind is itself
//            the value (a word of the old vocabulary)
//
// The reader rebuilds the file's geometries, set-up values and operations
// in the open document. It never shows a file error: the message id and
// the file name go to the document's deferred error.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CFile.h"
#include "core/CString.h"
#include "core/Types.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

class C3dBase;
class CGeometry;
class CNC_Data;
class CNC_Digitise;
class COmbrixDoc;

class COmbrix4x {
 public:
  static constexpr int kSlots = 20;
  static constexpr int kTextLength = 8;

  // The record buffer: parameters kept by position.
  struct CRecord {
    CString strLabel;  // empty when the record has none
    int nCode = 0;
    int nCount = 0;
    int16_t kinds[kSlots] = {};
    // The value area as 16-bit words: words 2i and 2i + 1 are the halves
    // of number i, low half first.
    WORD words[2 * kSlots] = {};
    // The 20 text slots one after the other, with an ending NUL.
    char texts[kSlots * kTextLength + 1] = {};

    float Number(int index) const;
    int16_t Kind(int index) const { return index >= 0 && index < kSlots ? kinds[index] : 0; }
    // Text slot i without its trailing blanks.
    CString Name(int slot) const;
    // The text slots from the first on, joined, without trailing blanks.
    CString Text() const;
    // The record as the operations' record constructors read it.
    CNcLegacyRecord Legacy() const;
  };

  // Stores the mode, the document and the path; 1.
  int Open(int mode, COmbrixDoc* doc, const char* path);
  // 1 when the end of the file was reached (what was built stays in the
  // document, also when an invalid record stopped the reading), 0 when the
  // file could not be opened.
  int ReadProgram();
  // One record into the buffer: 1 when read, 0 at the end of the file, on
  // a file error or at an invalid record (the last two leave their error in
  // the document).
  int ReadRecord();
  void ClearRecord();
  // The file name without folder and extension.
  CString GetFileTitle() const;
  // The message id and the file name into the document's deferred error.
  void SetError(UINT id, const char* fileName);

  const CRecord& GetRecord() const { return m_record; }
  // The patterns the operations' records name for their points that the
  // document does not hold (each once, in the order met).
  const std::vector<CString>& GetMissingPatterns() const { return m_missingPatterns; }

 private:
  bool ReadBytes(void* buffer, UINT count);
  void ProcessRecord();
  void PointRecord();
  void TurretRecord(C3dPoint* positions, bool& seen);
  void MachineFunctions();
  // The contour, pattern or profile named by the label: found and emptied,
  // or made and appended; it becomes the current geometry.
  CGeometry* BeginGeometry(int kind, double workSurface, double depth, int group);
  void AddSpan(C3dBase* span);
  // Gives the operation the machine tool and appends it to its list; the
  // building is guarded (an exception's message is shown).
  template <class Build>
  CNC_Data* AddOperation(Build&& build);
  void AppendOperation(CNC_Data* operation);
  void NoteMissingPattern(int flag, int slot);
  double Length(int index) const { return m_record.Number(index) * m_dScale; }
  int MachineType() const;

  int m_nMode = 0;
  COmbrixDoc* m_pDoc = nullptr;
  CString m_strPath;
  CFile m_file;
  CRecord m_record;

  // The reader state.
  double m_dScale = 1.0;
  bool m_bProgramSection = false;
  CGeometry* m_pGeometry = nullptr;
  bool m_bPatternOpen = false;
  bool m_bLinePending = false;
  bool m_bArcPending = false;
  C3dPoint m_ptArcCentre;
  int m_nArcDirection = 1;
  double m_dArcRadius = 0.0;
  bool m_bPolar = false;
  double m_dPolarAngle = 0.0;
  C3dPoint m_ptPrevious;
  CNC_Digitise* m_pDigitise = nullptr;
  // Whether a home or tool-change record was met in this import.
  bool m_bHomeSeen = false;
  bool m_bToolChangeSeen = false;
  std::vector<CString> m_missingPatterns;
};
