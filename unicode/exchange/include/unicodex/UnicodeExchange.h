// The Unicode text exchange between a requesting program and the text
// program Glyphery: the clipboard format both register, the request kinds,
// the fixed records that travel in both directions, and the length-prefixed
// record reading and writing of the stream. Both sides compile the records
// from this one definition.
//
// A stream is one binary archive (every number a 32-bit little-endian word):
// the command word, then the records of the command, each as its byte
// length and exactly that many bytes. Texts are UTF-16LE, zero-terminated,
// in fixed arrays whose size includes the terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Types.h"

class CArchive;

// The registered clipboard format of the exchange.
inline constexpr const char* kUnicodeExchangeFormat = "Tessaly Unicode";

// Request kinds (the command word of a stream).
enum : uint32_t {
  UNICODE_WELCOME_CAD = 4097,
  UNICODE_PRECISION_TEXT = 4098,
  UNICODE_NC_ENGRAVE = 4099,
  UNICODE_WELCOME_CAM = 4100,
  UNICODE_ENGRAVE_TEXT = 4101,
};

// Results in the engraving record's status word.
enum : int32_t {
  ENGRAVE_STATUS_NONE = 0,  // as sent; an answer never carries it
  ENGRAVE_STATUS_OK = 1,
  ENGRAVE_STATUS_CANCEL = 2,
  ENGRAVE_STATUS_PICK = 4,
};

// Pick requests of an answer with status 4: the high 16 bits say what to
// pick (1 a contour, 2 a point).
enum : uint32_t {
  ENGRAVE_PICK_CONTOUR = 0x00010002,
  ENGRAVE_PICK_POINT = 0x00020010,
};


// The requester's unit settings (416 bytes).
struct UNITSDATA {
  uint8_t reserved[8];         // 0: requester's own, zero
  double dScale;               // 8: lengths shown are internal values times this
  int32_t nUnits;              // 16: 0 millimetres, 1 inches, 2 user units
  int32_t nLengthDecimals;     // 20
  int32_t nAngleDecimals;      // 24
  int32_t nDensityDecimals;    // 28: 0 from the CAM program
  char16_t szLengthUnit[64];   // 32: the requesters fill 16 units at most
  char16_t szAngleUnit[64];    // 160
  char16_t szDensityUnit[64];  // 288: empty from the CAM program
};

// The CAM program's engraving text (2584 bytes).
struct ENGRAVETEXTDATA {
  uint32_t nSize;               // 0: 2584, not checked
  int32_t nStatus;              // 4: ENGRAVE_STATUS_*
  uint32_t nOwn8;               // 8: requester's own
  int32_t nJustify;             // 12: 10 left, 11 centre, 12 right
  int32_t nDirection;           // 16: -1 outside the arc / left, 1 inside / right
  uint32_t nPickRequest;        // 20: ENGRAVE_PICK_* with status 4, else 0
  int32_t bItalic;              // 24
  int32_t bMirror;              // 28
  int32_t bVertical;            // 32
  int32_t bInsideOutline;       // 36
  int32_t bTravelOnFeedPlane;   // 40
  int32_t bAreaClear;           // 44
  int32_t bStrokeFont;          // 48: 1 stroke font, 0 TrueType
  int32_t nOwn52;               // 52: requester's own (the CAM program sends 1)
  int32_t bOnArc;               // 56
  int32_t bAlongContour;        // 60
  double dX;                    // 64
  double dY;                    // 72
  double dArcDiameter;          // 80
  double dStartAngle;           // 88: degrees
  double dFeedChangePlane;      // 96
  double dWorkSurface;          // 104
  double dDepth;                // 112
  double dHeight;               // 120
  double dAngle;                // 128: degrees
  double dWidth;                // 136
  char16_t szText[1024];        // 144
  char16_t szStrokeFont[64];    // 2192: requester's own
  char16_t szFaceName[64];      // 2320
  char16_t szContour[64];       // 2448
  uint8_t nCharset;             // 2576
  uint8_t padding[3];           // 2577
  uint32_t hOwner;              // 2580: requester's own (a handle of its document)
};


// A text to be placed: the CAD program's precision text, and the text of
// an NC engraving (2296 bytes).
struct PRECISIONTEXTDATA {
  uint32_t nSize;               // 0: 2296, not checked
  int32_t nResult;              // 4: 1 accepted, 0 cancelled
  double dFitWidth;             // 8: the width that fits the picked entity
  int32_t bPickedLine;          // 16
  int32_t bPickedArc;           // 20: an arc or a circle
  int32_t bPickedCurve;         // 24
  uint32_t nOwn28;              // 28: requester's own
  int32_t nJustify;             // 32: 10 left, 11 centre, 12 right
  uint32_t nOwn36;              // 36: requester's own
  double dAngle;                // 40: degrees; on an arc the start angle
  double dHeight;               // 48
  double dWidth;                // 56: 0 derived from the height
  int32_t bFit;                 // 64
  int32_t nOutput;              // 68: 0 curves, 1 contours, 2 toolpath, 3 toolpath with offset
  int32_t nPosition;            // 72: 0 cursor, 1 line, 2 inside arc, 3 outside arc, 4 left, 5 right
  int32_t nLineSpacing;         // 76: percent of the height
  int32_t bStrokeFont;          // 80
  int32_t bVertical;            // 84
  int32_t bMirror;              // 88
  int32_t bItalic;              // 92
  int32_t bBold;                // 96: requester's own
  char16_t szText[1024];        // 100: lines separated by CR LF
  char16_t szFaceName[64];      // 2148
  int32_t nTextLength;          // 2276: units without the terminator
  int32_t nFaceLength;          // 2280
  uint8_t nCharset;             // 2284
  uint8_t padding[3];           // 2285
  int32_t nOwnAlign;            // 2288: requester's own
  uint32_t nOwn2292;            // 2292: requester's own
};

// Cutting data of an NC engraving (368 bytes).
struct NCENGRAVEDATA {
  uint8_t own0[8];              // 0: requester's own
  double dToolDiameter;         // 8
  int32_t nTool;                // 16
  uint32_t nOwn20;              // 20: requester's own
  double dSpindle;              // 24
  double dFeed;                 // 32
  double dZFeed;                // 40
  double dRPlane;               // 48
  double dZSurface;             // 56
  double dDepth;                // 64
  double dTraverse;             // 72
  int32_t nSide;                // 80: -1, 1 or 0
  int32_t bGenerateNow;         // 84
  char16_t szLayer[64];         // 88
  char16_t szToolpath[64];      // 216
  uint32_t nOwn344;             // 344: requester's own
  int32_t nLayers;              // 348: LAYERDATA entries behind the record in a request
  int32_t nGenerateIndex;       // 352
  uint32_t nOwn356;             // 356: requester's own
  uint32_t hLayers;             // 360: requester's own (its layer array)
  uint32_t nOwn364;             // 364: requester's own
};

// One layer of an NC engraving request (132 bytes).
struct LAYERDATA {
  uint32_t crColour;            // 0: 0x00BBGGRR
  char16_t szName[64];          // 4
};

// A welcome dialog (780 bytes).
struct WELCOMEDATA {
  uint32_t nOwn0;               // 0: requester's own
  int32_t nAction;              // 4: 0 closed without choosing, 1 … 10 the buttons
  int32_t bShowAtStart;         // 8
  char16_t szHeading[128];      // 12
  char16_t szHeading2[128];     // 268: shown when the heading is empty
  char16_t szFootnote[128];     // 524
};

// The fixed size of a layer entry in a request.
inline constexpr uint32_t kLayerEntrySize = sizeof(LAYERDATA);

// Every field lies on its natural alignment, so the layout needs no packing.
static_assert(sizeof(UNITSDATA) == 416);
static_assert(offsetof(UNITSDATA, szLengthUnit) == 32 && offsetof(UNITSDATA, szAngleUnit) == 160 &&
              offsetof(UNITSDATA, szDensityUnit) == 288);
static_assert(sizeof(ENGRAVETEXTDATA) == 2584);
static_assert(offsetof(ENGRAVETEXTDATA, dX) == 64 && offsetof(ENGRAVETEXTDATA, szText) == 144 &&
              offsetof(ENGRAVETEXTDATA, szStrokeFont) == 2192 && offsetof(ENGRAVETEXTDATA, szFaceName) == 2320 &&
              offsetof(ENGRAVETEXTDATA, szContour) == 2448 && offsetof(ENGRAVETEXTDATA, nCharset) == 2576 &&
              offsetof(ENGRAVETEXTDATA, hOwner) == 2580);

static_assert(sizeof(PRECISIONTEXTDATA) == 2296);
static_assert(offsetof(PRECISIONTEXTDATA, dAngle) == 40 && offsetof(PRECISIONTEXTDATA, bFit) == 64 &&
              offsetof(PRECISIONTEXTDATA, bBold) == 96 && offsetof(PRECISIONTEXTDATA, szText) == 100 &&
              offsetof(PRECISIONTEXTDATA, szFaceName) == 2148 && offsetof(PRECISIONTEXTDATA, nTextLength) == 2276 &&
              offsetof(PRECISIONTEXTDATA, nCharset) == 2284 && offsetof(PRECISIONTEXTDATA, nOwnAlign) == 2288);
static_assert(sizeof(NCENGRAVEDATA) == 368);
static_assert(offsetof(NCENGRAVEDATA, dToolDiameter) == 8 && offsetof(NCENGRAVEDATA, dSpindle) == 24 &&
              offsetof(NCENGRAVEDATA, dTraverse) == 72 && offsetof(NCENGRAVEDATA, nSide) == 80 &&
              offsetof(NCENGRAVEDATA, szLayer) == 88 && offsetof(NCENGRAVEDATA, szToolpath) == 216 &&
              offsetof(NCENGRAVEDATA, nLayers) == 348 && offsetof(NCENGRAVEDATA, hLayers) == 360);
static_assert(sizeof(LAYERDATA) == 132 && offsetof(LAYERDATA, szName) == 4);
static_assert(sizeof(WELCOMEDATA) == 780);
static_assert(offsetof(WELCOMEDATA, szHeading) == 12 && offsetof(WELCOMEDATA, szHeading2) == 268 &&
              offsetof(WELCOMEDATA, szFootnote) == 524);

namespace unicodex {

// One record: its byte length, then its bytes.
void WriteRecord(CArchive& ar, const void* record, uint32_t size);
// Reads one record of a fixed size. False, with the record untouched, when
// the length word is not that size (the rest of the stream is then not
// read); an archive that ends early throws its end-of-file exception.
[[nodiscard]] bool ReadRecord(CArchive& ar, void* record, uint32_t size);

template <class Record>
void WriteRecord(CArchive& ar, const Record& record) {
  WriteRecord(ar, &record, sizeof(Record));
}
template <class Record>
[[nodiscard]] bool ReadRecord(CArchive& ar, Record& record) {
  return ReadRecord(ar, &record, sizeof(Record));
}

// A name of a request: its byte length with the terminator (2k + 2 for k
// units), then the units and a zero unit.
void WriteName(CArchive& ar, std::u16string_view name);

// The units of a fixed text array up to its first zero (the whole array
// when it has none).
std::u16string_view FixedText(const char16_t* text, size_t capacity);
template <size_t N>
std::u16string_view FixedText(const char16_t (&text)[N]) {
  return FixedText(text, N);
}

// Copies a text into a fixed array: at most capacity - 1 units, the rest
// of the array zero, so that a terminator always remains.
void SetFixedText(char16_t* text, size_t capacity, std::u16string_view value);
template <size_t N>
void SetFixedText(char16_t (&text)[N], std::u16string_view value) {
  SetFixedText(text, N, value);
}

// Stores an exchange through store and puts it on the clipboard under
// format, replacing only that format: the user's data stays. False when
// the format is not registered (0), or after the message openFailedId
// when the clipboard cannot be opened.
bool PutExchangeOnClipboard(UINT format, const std::function<void(CArchive&)>& store, UINT openFailedId);

}  // namespace unicodex
