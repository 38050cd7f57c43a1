// Address words of a post-processor definition and their number formats.
//
// A word turns a number into address text ("X" followed by 12.5, say) by a
// format such as "\"X\"+DDDD.ddd": the letter in quotes, then format
// characters for the sign, the integer and decimal digits, the point and
// the options (padding, trailing zeros, rounding step, angles written as
// degrees-minutes-seconds). Format 1 serves metric output, format 2 inch
// output.
#pragma once

#include <cstdint>
#include <string>

#include "core/CObject.h"
#include "core/CString.h"

// Flag bits of a parsed format.
enum : int32_t {
  PPFMT_QUOTED = 0x0001,       // inside quotes (working bit)
  PPFMT_SIGNED = 0x0002,       // '+' or '-': positive values get '+'
  PPFMT_SPACEPAD = 0x0004,     // 'S': pad the integer part with spaces
  PPFMT_SPACETRAIL = 0x0008,   // 's': trailing zeros of the fraction become spaces
  PPFMT_ZEROPAD = 0x0010,      // 'Z': pad the integer part with zeros
  PPFMT_KEEPTRAIL = 0x0020,    // 'z': keep trailing zeros of the fraction
  PPFMT_INTDONE = 0x0040,      // integer part written (working bit)
  PPFMT_FRACDONE = 0x0080,     // fraction written (working bit)
  PPFMT_POINTDONE = 0x0100,    // decimal point written (working bit)
  PPFMT_ZEROSIGN = 0x0200,     // '0': a zero value takes the format's sign character
  PPFMT_OPTPOINT = 0x0400,     // 'I': the decimal point may be left out
  PPFMT_FITS = 0x0800,         // result fits; cleared on overflow
  PPFMT_DMS = 0x1000,          // 'A': degrees written as degrees, minutes, seconds
  PPFMT_FILL = 0x2000,         // 'F': pad the result with spaces to the total width
  PPFMT_POINTZERO = 0x4000,    // a point that ends the digits gets a '0' ('*' clears it)
};

// A parsed format: six little-endian int32 in a definition file, in this
// order.
struct CPPRformat {
  int32_t flags = 0;
  int32_t intDigits = 0;  // number of 'D'
  int32_t decDigits = 0;  // number of 'd'
  int32_t width = 0;      // total width: sign, point and digits
  int32_t step = 1;       // last-digit step: 1, 2 or 5
  int32_t signChar = 0;   // the last '+' or '-' of the format, 0 if none
  friend bool operator==(const CPPRformat&, const CPPRformat&) = default;
};

// Rounds `value` to `decimals` decimals with the last digit a multiple of
// `step`. A remainder of 0.4445 of a step or more rounds up: definitions
// have always been tuned to that threshold.
double RoundToStep(double value, int decimals, int step);

// Writes a value in fixed form with six decimals, rounded as "%.6f"
// rounds it (the exact binary value to the nearest, ties to even), into
// [first, last) (values below 10^12 take at most 20 characters); returns
// the end of the text, `last` when it does not fit.
char* WriteSixDecimals(char* first, char* last, double value);

// Degrees as d.mmss (minutes and seconds as decimals); with fewer than four
// decimals, 30 seconds or more become 51 so that rounding carries into the
// minutes.
double DegreesToDms(double value, int decimals);

// A format made ready for writing values: what its text writes, in order
// (the quoted and other literal characters in runs, the first 'D', the
// first 'd', the first point), with the descriptor's counts and flags. It
// is made from the text and the descriptor it holds copies of, and made
// again when either differs.
struct CPPRformatPlan {
  enum Part : uint8_t { kLiteral, kInt, kFrac, kPoint };
  struct Step {
    Part part = kLiteral;
    char point = 0;        // kPoint: the point character
    uint32_t begin = 0;    // kLiteral: the run in `literals`
    uint32_t length = 0;
  };
  // Three value parts at most, with a literal run before, between and after.
  static constexpr int kMaxSteps = 7;
  Step steps[kMaxSteps];
  int count = 0;
  std::string literals;
  int literalCount = 0;  // literal characters written (a run may be empty)
  // The common form, written the short way: a literal run or none, the
  // integer digits, then the point and the decimals or neither; no flag
  // but the point's '0', one to 64 integer digits and at most six decimals
  // with a step of 1, 2 or 5.
  bool plain = false;
  bool made = false;
  std::string text;      // what the plan was made from
  CPPRformat format;
};

class CPPRword : public CObject {
  DECLARE_SERIAL(CPPRword)
 public:
  CPPRword() = default;
  // A word made at run time: format 1 is parsed and, when valid, format 2.
  CPPRword(const char* name, const char* format1, const char* format2);
  CPPRword(const CPPRword&) = delete;
  CPPRword& operator=(const CPPRword&) = delete;

  // Name, format 1 and 2 texts, format 2 and format 1 descriptors. Reading
  // clears the link and the last output.
  void Serialize(CArchive& ar) override;

  // Parses `text` into `format`; false on a character that is no format
  // character, with the reason in m_strFormatError.
  bool ParseFormat(CPPRformat& format, const char* text);

  // Writes `value` by format 1 (selector 0) or format 2 (any other
  // selector). False on overflow of the integer part; `out` holds the text
  // with '*' for the integer digits then.
  // The format's text is read once into a plan, kept for each selector
  // while the text and the descriptor stay the same (not safe to call on
  // one word from two threads at once).
  bool FormatValue(CString& out, double value, int selector) const;

  // Stored fields.
  CString m_strName;
  CString m_strFormat1;  // metric output
  CString m_strFormat2;  // inch output
  CPPRformat m_Format1;
  CPPRformat m_Format2;

  // Run-time fields, never stored.
  CPPRword* m_pLink = nullptr;  // set by MAP: the word that stands in for this one
  CString m_strLastOutput;      // last text written (the MODALWORD test)
  // Empties the last output (UNSET, a newly read word).
  void ForgetLastOutput() {
    m_strLastOutput.Empty();
    m_bLastIsMemo = false;
  }
  CString m_strFormatError;     // why the last ParseFormat failed
  // The last value formatted during a run, with its selector and the
  // definition stamp it was formatted under, and its text: the same value
  // again gives the same text without formatting it.
  uint64_t m_nMemoStamp = 0;
  uint64_t m_nMemoValueBits = 0;
  int m_nMemoSelector = 0;
  CString m_strMemoText;
  // m_strLastOutput holds the memo's text: the memo's value again is the
  // same output without comparing the texts.
  bool m_bLastIsMemo = false;

 private:
  static void MakePlan(CPPRformatPlan& plan, const CString& text, const CPPRformat& format);
  static bool WritePlain(CString& out, const CPPRformatPlan& plan, bool negative, uint32_t whole, uint32_t fraction,
                         int intDigits, int decDigits);
  mutable CPPRformatPlan m_Plans[2];
};
