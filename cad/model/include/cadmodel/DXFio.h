// CDXFio: the drawing's DXF reader and writer. One object serves one import
// or one export. It reads and writes single groups (a group code and its
// value) in the ASCII and the binary form, writes comments and the three
// simplest entities, maps colours, texts, names and shape fonts between DXF
// and the drawing, and measures texts in a stroke font. Every entity writes
// its own groups through it; the file-level reading and writing (sections,
// tables, blocks, entities) builds on these members.
//
// Text is UTF-8 in memory and Windows-1250 in the file: string values are
// converted as they are read and written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class C3dRect;
class CFile;
class CLineType;
class CObject;
class CTextStyle;
class CVelderCurve;
class CVelderData;
class CVelderDoc;
class CVelderHatch;
class CVelderLayer;
class CVelderPolyline;
class CVelderSpline;
class CVelderText;
class CViewStrokeFont;
class IVelderDocument;

// DXF colour number (0 by block, 256 by layer, a negative number read by
// its absolute value) to an RGB value (red in the low byte); -1 for 0.
long AciToColor(int aci);
// RGB value to the nearest DXF colour number 1-255.
int ColorToAci(long rgb);

// One element of a name map: the drawing object (not owned) and its name in
// the DXF file.
template <class T>
struct CDxfMapElement {
  T* object = nullptr;
  CString name;
};
using CLineTypeMap = CDxfMapElement<CLineType>;
using CLayerMap = CDxfMapElement<CVelderLayer>;
using CStyleMap = CDxfMapElement<CTextStyle>;
using CBlockMap = CDxfMapElement<CObject>;

class CDXFio {
 public:
  enum Mode { modeImport = 0, modeExport = 1 };
  // How the value of a group code is stored.
  enum ValueType { valueString, valueDouble, valueShort, valueLong, valueByte, valueHandle };

  CDXFio();
  virtual ~CDXFio();
  CDXFio(const CDXFio&) = delete;
  CDXFio& operator=(const CDXFio&) = delete;

  // Stores the mode, the document (may be null) and the file name, and
  // clears the anonymous-block counters. Returns 1.
  int SetTarget(int mode, IVelderDocument* document, const char* fileName);

  // The file read or written; with autoDelete the object closes and deletes
  // it. For reading a binary file the caller has consumed the 22-byte
  // sentinel; twoByteCodes makes every group code a 16-bit value.
  void AttachFile(CFile* file, BOOL autoDelete);
  void SetBinary(int binary, int twoByteCodes = 0);
  // Places of the real formats of an export (default 4).
  void SetOutputPlaces(int places);
  // Writes 0.0 in the exponential format instead of the line "0.0".
  void SetZeroExponential(BOOL exponential) { m_bZeroExponential = exponential; }
  // Hands the pending output to the file.
  void Flush();

  static const char* BinarySentinel();  // 22 bytes: "AutoCAD Binary DXF" CR LF SUB NUL
  static ValueType GetValueType(int code);

  // ---- Reading ---------------------------------------------------------------
  // 1 with a group in the current-group fields; 0 at the end of the file or
  // after a read error (already reported).
  int ReadGroup();
  // The next ReadGroup returns the current group again.
  void PushBack() { m_bPushedBack = 1; }
  int ReadGroupCode();
  int ReadStringValue();
  int ReadDoubleValue();
  int ReadShortValue();
  int ReadByteValue();
  int ReadLongValue();
  int ReadHandleValue();

  int GetGroupCode() const { return m_nGroupCode; }
  const CString& GetStringValue() const { return m_strValue; }
  double GetDoubleValue() const { return m_dValue; }
  short GetShortValue() const { return m_nShortValue; }
  long GetLongValue() const { return m_lValue; }
  BYTE GetByteValue() const { return m_byValue; }
  DWORD GetHandleValue() const { return m_dwHandle; }
  // Lines read (ASCII) or the byte offset reached (binary).
  ULONGLONG GetPosition() const { return m_nPosition; }
  // Lines that were not group codes, and damaged lines.
  int GetSkippedLines() const { return m_nSkippedLines; }

  // ---- Writing (file exceptions pass to the caller) -----------------------
  int WriteGroupCode(int code);
  int WriteGroupString(int code, const char* text);
  int WriteGroupDouble(int code, double value);
  int WriteGroupInt(int code, int value);
  int WriteComment(const char* text);
  int WriteLine(const char* layer, const char* lineType, int colour, double thickness,
                const C3dPoint& start, const C3dPoint& end);
  // direction 2 counter-clockwise, any other clockwise.
  int WriteArc(const char* layer, const char* lineType, int colour, double thickness, int direction,
               double radius, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end);
  int WriteCircle(const char* layer, const char* lineType, int colour, double thickness, double radius,
                  const C3dPoint& centre);

  // Hands the message id and "file at Line number n" (or "at offset n") to
  // the document.
  void ReportError(UINT id, const char* fileName, ULONGLONG position, int binary);

  // ---- Text ----------------------------------------------------------------------
  // direction 0 decodes a value read, non-zero encodes a line to write; with
  // mtext the MTEXT codes are decoded. Returns the new length in bytes.
  int ConvertText(CString& text, int direction, BOOL mtext);

  // ---- Name maps -----------------------------------------------------------------
  CString GetLineTypeName(const CLineType* lineType) const;
  CString GetLayerName(const CVelderLayer* layer) const;
  CString GetStyleName(const CTextStyle* style) const;
  CString GetBlockName(const CObject* symbol) const;
  // Case-insensitive; the first element of a name wins.
  CLineType* FindLineType(const char* name) const;
  CVelderLayer* FindLayer(const char* name) const;  // the import layer when not found
  CTextStyle* FindStyle(const char* name) const;
  CObject* FindBlock(const char* name) const;
  void AddLineTypeMap(CLineType* lineType, const char* name);
  // With a document the layer also joins the document; the map then holds
  // the document's layer of that name.
  void AddLayerMap(CVelderLayer* layer, const char* name, IVelderDocument* document);
  // Index of the new element; -1 when a mapped style has the same name.
  int AddStyleMap(CTextStyle* style, const char* name);
  void AddBlockMap(CObject* symbol, const char* name);
  bool IsBlockMapped(const CObject* symbol) const;
  // Gives an unmapped symbol its block name, made from its own name.
  void MapSymbol(CObject* symbol, const char* symbolName);
  void SetImportLayer(CVelderLayer* layer) { m_pImportLayer = layer; }

  // ---- Fonts ---------------------------------------------------------------------
  static const char* MapShxFont(const char* shxName);
  BYTE GetShxFontFamily(const char* shxName) const;
  void SetStrokeFontsOnly(int only) { m_bStrokeFontsOnly = only; }
  // Width of the text in the style's stroke font at the height; 0 when it
  // cannot be measured.
  double MeasureText(CTextStyle* style, double height, const CString& text);

  // ---- Reading a whole file into the drawing ------------------------------------
  // The file members live with the drawing's exchange library (cad/exchange);
  // the document given to SetTarget must be a CVelderDoc.

  // The import settings as the reader takes them.
  struct ReadOptions {
    int units = 0;  // 0 millimetres, 1 inches, -1 the drawing's
    int expandPolylines = 1;
    int fittedCurves = 1;
    int arcToCircle = 1;
    int layersPrintable = 1;
    int strokeFontsOnly = 1;
  };
  // Without this the reader loads the options from the settings store.
  void SetReadOptions(const ReadOptions& options) {
    m_readOptions = options;
    m_bReadOptionsGiven = 1;
  }
  // 1 when the section loop ended at EOF, else 0 (what was read stays).
  int ReadDxf(const char* namePrefix, int expand, int quiet);
  const CString& GetSummary() const { return m_strSummary; }
  const CString& GetReport() const { return m_strReport; }
  const CString& GetFileName() const { return m_strFileName; }
  // The file name without folder and extension.
  CString GetFileTitle() const;
  bool GetHeaderExtents(C3dRect& rect) const;
  bool GetHeaderLimits(C3dRect& rect) const;
  int GetSplineCount() const { return m_nSplineCount; }
  int GetConvertedCount() const { return m_nConvertedCount; }
  int GetReportedCount() const { return m_nReportedCount; }
  int GetImportUnits() const { return m_nUnits; }
  int IsBinary() const { return m_bBinary; }
  int HasTwoByteCodes() const { return m_bTwoByteCodes; }
  double GetDefaultTextHeight() const { return m_dTextSize; }
  // Line numbers (offsets in binary) of the first damaged lines.
  const std::vector<ULONGLONG>& GetDamagedLines() const { return m_DamagedLines; }

  int ReadSections();
  int ReadSection();
  int SkipSection();
  int ReadHeader();
  int ReadTables();
  int ReadTable();
  int SkipTable();
  int ReadLineTypes();
  int ReadLayers();
  int ReadBlockRecords();
  int ReadStyles();
  int ReadBlocks();
  int ReadBlock();
  int ReadEntities();

  // ---- Writing the drawing as a whole file ----------------------------------------
  // The settings "DXF Format", "DXF Output places" and the drawing's units
  // (stored as "DXF OutputFile Units") choose the form; the file is written
  // beside its target and replaces it only when complete. 1 on success, 0
  // with the cause handed to the document.
  int WriteDxf();
  // One table record each; the name is made unique and mapped.
  void WriteLineType(CLineType* lineType);
  void WriteLayer(CVelderLayer* layer);
  void WriteStyle(CTextStyle* style);

  // Anonymous-block counters: hatch, note, dimension and one more.
  void ResetCounters();
  int m_nHatchCounter = 0;
  int m_nNoteCounter = 0;
  int m_nDimensionCounter = 0;
  int m_nFourthCounter = 0;

  double m_dScale = 1.0;

 private:
  struct EntityHead;
  struct TextFields;
  struct FoldedIndex {
    struct NameHash {
      using is_transparent = void;
      size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, int> byName;  // folded name -> first index
    // Names looked up as given and their answers (up to kMostAsGiven): a
    // file names its few layers over and over, and folding is dear.
    static constexpr size_t kMostAsGiven = 4096;
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> asGiven;
    void Add(const CString& name, int index);
    int Find(const char* name) const;
  };

  // Reading.
  bool Refill();
  bool NextLine(const char*& begin, size_t& length, bool& damaged);
  bool NextValueLine(const char*& begin, const char*& end);
  bool NeedBytes(size_t count);
  int ReadBinary(void* out, size_t count);
  int FailTruncated();
  void StoreString(const char* begin, size_t length);

  // Writing.
  void Put(const char* text, size_t length);
  void PutLine(const char* text, size_t length);
  void PutReal(double value);
  void PutEntityHead(const char* name, const char* layer, const char* lineType, int colour,
                     double thickness);
  void PutPoint(int code, const C3dPoint& point);

  // File.
  CFile* m_pFile = nullptr;
  BOOL m_bAutoDelete = FALSE;
  std::unique_ptr<char[]> m_pBuffer;
  size_t m_nBegin = 0;  // unread bytes are [m_nBegin, m_nEnd)
  size_t m_nEnd = 0;
  ULONGLONG m_nBufferOffset = 0;  // file offset of m_pBuffer[0]
  bool m_bEof = false;
  bool m_bSkipLf = false;  // the last line ended with CR at the buffer end
  std::string m_out;

  int m_nMode = modeImport;
  IVelderDocument* m_pDocument = nullptr;
  CString m_strFileName;
  int m_bBinary = 0;
  int m_bTwoByteCodes = 0;
  int m_nPlaces = 4;
  BOOL m_bZeroExponential = FALSE;
  int m_bStrokeFontsOnly = 0;

  ULONGLONG m_nPosition = 0;
  int m_nSkippedLines = 0;
  int m_bPushedBack = 0;
  short m_nGroupCode = 0;
  short m_nShortValue = 0;
  long m_lValue = 0;
  DWORD m_dwHandle = 0;
  BYTE m_byValue = 0;
  double m_dValue = 0.0;
  CString m_strValue;

  std::vector<CLineTypeMap> m_LineTypes;
  std::vector<CLayerMap> m_Layers;
  std::vector<CStyleMap> m_Styles;
  std::vector<CBlockMap> m_Blocks;
  FoldedIndex m_LineTypeIndex, m_LayerIndex, m_StyleIndex, m_BlockIndex;
  std::unordered_map<std::string, int> m_LayerWriteIndex;  // exact layer name -> element
  std::unordered_map<const void*, int> m_LineTypeByObject, m_StyleByObject, m_BlockByObject;
  CVelderLayer* m_pImportLayer = nullptr;

  std::unique_ptr<CViewStrokeFont> m_pFont;
  CString m_strFontName;

  // Damaged lines: counted, the first ones remembered.
  void NoteDamagedLine();
  std::vector<ULONGLONG> m_DamagedLines;
  int m_nErrorsReported = 0;

  // ---- The file reader's state (cad/exchange) ----------------------------------
  int ReadHeaderPoint(double* corner, int& mask, int bits);
  bool TableEnds();
  int ReadEntity(int code);
  int PassEntity();
  void ReportSkipped(const char* name);
  void ReportLine(const char* format, const char* name);
  bool CommonGroup(EntityHead& head);
  bool TextGroup(TextFields& fields, int verticalCode);
  void DeliverText(CVelderText* text, const TextFields& fields, const EntityHead& head);
  void PointGroup(int base, C3dPoint& point);
  void MirrorIntoPlane(CVelderData* entity, double z);
  double FittedWidth(CTextStyle* style, double height, const CString& text, const C3dPoint& first,
                     const C3dPoint& second, bool fitted, double width);
  bool Usable(const EntityHead& head, const char* name, const C3dPoint* points, int count);
  bool Deliver(CVelderData* entity);
  int ReadLine(int threeD);
  int Read3dFace();
  int ReadSolid();
  int ReadPoint();
  int ReadCircle();
  int ReadArc();
  int ReadEllipse();
  int ReadInsert();
  int ReadDimension();
  int ReadLeader();
  int ReadText();
  int ReadMText();
  int ReadAttribute(int definition);
  int ReadViewport();
  int ReadLwPolyline();
  int ReadPolyline();
  int ReadVertex();
  int ReadSeqEnd();
  int ReadHatch();
  int ReadHatchEdges();
  int ReadHatchPolylinePath();
  void OpenPolyline(double width, CLineType* lineType, CVelderLayer* layer, int colour, double thickness,
                    double elevation);
  CVelderData* MakeSpan(const C3dPoint& from, const C3dPoint& to, double bulge);
  void AddPolylineVertex(const C3dPoint& vertex, double bulge, double startWidth, double endWidth, int colour,
                         CVelderLayer* layer, CLineType* lineType);
  void ClosePolyline();
  void AddBoundaryVertex(const C3dPoint& vertex, double bulge);
  void CloseBoundary();
  void ClearPolylineState();

  ReadOptions m_readOptions;
  int m_bReadOptionsGiven = 0;
  int m_nUnits = -1;
  CVelderDoc* m_pDoc = nullptr;
  CObject* m_pCurrentSymbol = nullptr;
  CLineType* m_pDefaultLineType = nullptr;
  CString m_strPrefix;
  CString m_strReport;
  CString m_strSummary;
  double m_dExtents[4] = {};
  double m_dLimits[4] = {};
  int m_nExtentsMask = 0;
  int m_nLimitsMask = 0;
  double m_dTextSize = 3.0;
  int m_nZeroGroups = 0;
  int m_nConvertedCount = 0;
  int m_nReportedCount = 0;
  int m_nSplineCount = 0;
  int m_nPolylineCounter = 0;
  // Polyline and hatch building.
  int m_bVertexPending = 0;
  int m_bClosed = 0;
  int m_bInsidePolyline = 0;
  int m_bSplineMode = 0;
  int m_bSplineClosed = 0;
  int m_bFittedMode = 0;
  int m_bFittedClosed = 0;
  int m_bMirrorOcs = 0;  // the open polyline's extrusion is (0, 0, -1)
  double m_dLastBulge = 0.0;
  C3dPoint m_ptPrevious;
  C3dPoint m_ptFirst;
  CVelderLayer* m_pPolyLayer = nullptr;
  CLineType* m_pPolyLineType = nullptr;
  double m_dPolyWidth = 0.0;
  int m_nPolyColour = -1;
  CVelderPolyline* m_pPolyline = nullptr;
  CVelderSpline* m_pSpline = nullptr;
  CVelderCurve* m_pCurve = nullptr;
  CVelderHatch* m_pHatch = nullptr;
};
