// The note language of contour notes: the texts of C3dNote spans that tell
// the wire-EDM program where a path starts, where the wire is threaded, where
// it stops, how arcs and corners are cut and where top and bottom contours
// are matched. CNoteDecoder reads one item of a note text into its kind and
// fields and writes an item back; CDecoder gives the fixed note templates.
//
// An item is "$", a keyword, for some kinds a number, then blank-separated
// values each tagged by a letter:
//
//   $S1 Z0.0 A0.0     start point 1 with height 0.0 and wire angle 0.0
//   $PR R2.5          the next arc with a programmed UV radius of 2.5
//   $I T"G04 P1"      insert a text into the program
//
// A note text may hold several items separated by '|'. Any text decodes: a
// text that is not a valid item gives kind 0 and no fields. The keywords,
// tags and flags are listed in docs/note-texts.md.
#pragma once

#include <vector>

#include "core/CString.h"

class CDecoder {
 public:
  // Template ids of the notes the program places.
  enum Template : int {
    kPilotTemplate = 111,        // "$P1"
    kStartTemplate = 113,        // "$S1 Z0.0 A0.0"
    kBottomStartTemplate = 114,  // "$SB1"
    kTopStartTemplate = 115,     // "$ST1"
  };

  // The text of a note template; empty for an unknown id.
  static CString GetNoteText(int id);
};

class CNoteDecoder : public CDecoder {
 public:
  // Note kinds.
  enum Kind : int {
    kInvalid = 0,
    kStart = 1,            // $S<n>: start point of a 2-axis path
    kTopStart = 2,         // $ST<n>: start of the top (UV) contour
    kBottomStart = 3,      // $SB<n>: start of the bottom (XY) contour
    kPilot = 4,            // $P<n>: pilot hole (wire threading)
    kWireAngle = 5,        // $WA
    kRampStart = 6,        // $RS
    kRampEnd = 7,          // $RE
    kCylindricalArc = 8,   // $CY
    kProgramRadius = 9,    // $PR
    kConicArc = 10,        // $CO
    kTopSynch = 11,        // $YT<n>
    kBottomSynch = 12,     // $YB<n>
    kMachineStop = 13,     // $H
    kOptionalStop = 14,    // $HO
    kOffsetWire = 15,      // $OW
    kInsert = 16,          // $I
    kTag = 17,             // $TAG
    kDatum = 18,           // $DATUM
    kConstantUVOn = 19,    // $UVON
    kConstantUVOff = 20,   // $UVOFF
    kRollCorner = 21,      // $ROLL
    kSharpCorner = 22,     // $SHARP
    kLastKind = 22,
  };

  // Flags: which fields the item gives.
  enum Flags : int {
    kHasHeight = 0x02,  // Z<value>
    kHasAngle = 0x04,   // A<value>: wire angle, or the top value of a start note
    kHasText = 0x10,    // T"<text>"
    kHasSide = 0x20,    // DL or DR
    kHasRadius = 0x40,  // R<value>
  };

  CNoteDecoder() = default;
  // Decodes the first item of text (up to the first '|').
  explicit CNoteDecoder(const CString& text) { SetString(text); }

  // Kind 0, every field cleared.
  void Reset();
  // Decodes the first item of text; an invalid item leaves kind 0.
  void SetString(const CString& text);
  // Writes this item; an empty text for kind 0.
  void RebuildString(CString& text) const;

  // Every valid item of a text, in order.
  static std::vector<CNoteDecoder> DecodeItems(const CString& text);

  // Kinds that carry a number after the keyword.
  static bool IsNumbered(int kind);

  int m_nKind = kInvalid;
  int m_nNumber = 0;
  int m_nFlags = 0;
  double m_dHeight = 0.0;
  double m_dAngle = 0.0;
  double m_dRadius = 0.0;
  int m_nSide = 0;  // −1 left, 1 right
  CString m_strText;

  bool operator==(const CNoteDecoder& other) const;

 private:
  bool Decode(std::string_view item);
};
