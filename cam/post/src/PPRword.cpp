#include "post/PPRword.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/CArchive.h"
#include "post/PPBytes.h"

namespace {

// Counts and widths of a format read from a definition file are not
// trusted: a damaged descriptor must not make a word write megabytes.
constexpr int kMaxDigits = 64;
constexpr int kMaxFraction = 36;
constexpr int kMaxWidth = 256;
// Above this a value prints as "#INFINITE#"; above kCopyLimit that text is
// written even where it does not fit the integer digits.
constexpr double kInfiniteLimit = 1e10;
constexpr double kCopyLimit = 1e20;
// The longest literal run of a plan that WritePlain takes.
constexpr size_t kPlainLiteral = 48;

int Clamp(int32_t value, int high) { return std::clamp<int32_t>(value, 0, high); }

bool IsFlagCharacter(char ch) {
  switch (ch) {
    case ' ': case '*': case '+': case '-': case '0': case '1': case '2': case '5':
    case 'A': case 'F': case 'I': case 'S': case 'Z': case 's': case 'z':
      return true;
    default:
      return false;
  }
}

bool AllZeros(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char ch) { return ch == '0'; });
}

// The powers a format can ask for are exact in a double, as pow gives them.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The two counts of a rounding to a step: the whole units of `a` (0 or
// more) and the steps of its rest, a remainder of 0.4445 of a step or more
// counting as one more.
template <class Floor>
inline void CountSteps(double a, double scale, int step, Floor floor, double& whole, double& steps) {
  whole = floor(a);
  // Dividing by a step of 1 changes nothing.
  const double x = step == 1 ? scale * (a - whole) : scale * (a - whole) / step;
  steps = floor(x);
  if (x - steps >= 0.4445) steps += 1.0;
}

// The `decimals` digits of `fraction` (a count of 10^-decimals) at `at`.
void WriteDecimals(char* at, uint32_t fraction, int decimals) {
  for (int i = decimals - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
}

// Below this a rounded value's double is within a quarter of a millionth
// of its decimal value, so that "%.6f" prints that decimal value.
constexpr double kDigitsLimit = 2147483648.0;

// The rounding of RoundToStep as the digits "%.6f" prints of what it
// returns, for a value of 0 or more below kDigitsLimit, at most six
// decimals and a step of 1, 2 or 5: the whole units and the decimals as a
// count of 10^-decimals. False where it does not apply.
bool RoundToDigits(double a, int decimals, int step, uint32_t& whole, uint32_t& fraction) {
  if (!(a >= 0.0 && a < kDigitsLimit) || decimals < 0 || decimals > 6 || (step != 1 && step != 2 && step != 5))
    return false;
  // In this range a cast to an integer is the floor.
  double units = 0, steps = 0;
  CountSteps(a, kPowers[decimals], step, [](double v) { return static_cast<double>(static_cast<int64_t>(v)); },
             units, steps);
  static constexpr uint32_t kUnits[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const uint32_t unit = kUnits[decimals];
  // The steps can carry into the units (up to 2 with no decimals and a step
  // of 2).
  const auto rest = static_cast<uint32_t>(steps) * static_cast<uint32_t>(step);
  whole = static_cast<uint32_t>(units);
  fraction = rest;
  if (rest >= unit) {
    whole += rest / unit;
    fraction = rest % unit;
  }
  return true;
}

}  // namespace

double RoundToStep(double value, int decimals, int step) {
  const double sign = value < 0 ? -1.0 : 1.0;
  const double scale = decimals >= 0 && decimals <= 22 ? kPowers[decimals] : std::pow(10.0, decimals);
  double whole = 0, n = 0;
  CountSteps(std::fabs(value), scale, step, [](double v) { return std::floor(v); }, whole, n);
  return sign * (n * step / scale + whole);
}

char* WriteSixDecimals(char* first, char* last, double value) {
  constexpr uint64_t kMillion = 1000000;
  // The integer method holds values whose millionths fit 64 bits; larger
  // ones, and anything that is not a number of 0 or more, go the long way.
  if (!(value >= 0.0 && value < 1e12) || last - first < 20)
    return std::to_chars(first, last, value, std::chars_format::fixed, 6).ptr;
  // value = mantissa * 2^-shift exactly.
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (exponent != 0) mantissa |= uint64_t{1} << 52;
  const int shift = 1075 - (exponent != 0 ? exponent : 1);
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kMillion;
  uint64_t millionths = 0;
  if (shift <= 0) {
    millionths = static_cast<uint64_t>(scaled << -shift);
  } else if (shift < 128) {
    millionths = static_cast<uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(millionths) << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
  }  // else below 2^-55 millionths: 0
  char* end = std::to_chars(first, last, millionths / kMillion).ptr;
  *end++ = '.';
  // The six decimals two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto fraction = static_cast<uint32_t>(millionths % kMillion);
  for (int i = 4; i >= 0; i -= 2) {
    const uint32_t pair = fraction % 100;
    fraction /= 100;
    end[i] = kPairs[2 * pair];
    end[i + 1] = kPairs[2 * pair + 1];
  }
  return end + 6;
}

double DegreesToDms(double value, int decimals) {
  const double sign = value < 0 ? -1.0 : 1.0;
  const double seconds = std::floor(std::fabs(value) * 3600.0);
  double sec = std::fmod(seconds, 60.0);
  const double min = std::fmod(std::floor(seconds / 60.0), 60.0);
  const double deg = std::floor(seconds / 3600.0);
  // Too few decimals to show the seconds: let the later rounding carry
  // half a minute or more into the minutes.
  if (decimals < 4 && sec >= 30.0) sec = 51.0;
  return sign * (deg + min / 100.0 + sec / 10000.0);
}

IMPLEMENT_SERIAL(CPPRword, CObject, 0)

namespace {

void StoreFormat(CArchive& ar, const CPPRformat& f) {
  ar << f.flags << f.intDigits << f.decDigits << f.width << f.step << f.signChar;
}

void LoadFormat(CArchive& ar, CPPRformat& f) {
  ar >> f.flags >> f.intDigits >> f.decDigits >> f.width >> f.step >> f.signChar;
}

}  // namespace

void CPPRword::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strFormat1 << m_strFormat2;
    StoreFormat(ar, m_Format2);
    StoreFormat(ar, m_Format1);
  } else {
    ar >> m_strName >> m_strFormat1 >> m_strFormat2;
    LoadFormat(ar, m_Format2);
    LoadFormat(ar, m_Format1);
    m_pLink = nullptr;
    ForgetLastOutput();
  }
}

CPPRword::CPPRword(const char* name, const char* format1, const char* format2)
    : m_strName(name), m_strFormat1(format1), m_strFormat2(format2) {
  if (ParseFormat(m_Format1, m_strFormat1)) ParseFormat(m_Format2, m_strFormat2);
}

bool CPPRword::ParseFormat(CPPRformat& format, const char* text) {
  format.flags = (format.flags & ~0x3FFF) | PPFMT_FITS | PPFMT_POINTZERO;
  format.intDigits = 0;
  format.decDigits = 0;
  format.width = 0;
  format.signChar = 0;
  format.step = 1;
  const CString source(text);
  for (int i = 0; i < source.GetLength(); ++i) {
    const char ch = source[i];
    if (ch == ' ') continue;
    if (ch == '"') {
      format.flags ^= PPFMT_QUOTED;
      continue;
    }
    if (format.flags & PPFMT_QUOTED) continue;
    switch (ch) {
      case '*': format.flags &= ~PPFMT_POINTZERO; break;
      case '+':
      case '-':
        ++format.width;
        format.flags |= PPFMT_SIGNED;
        format.signChar = ch;
        break;
      case ',':
      case '.': ++format.width; break;
      case '0': format.flags |= PPFMT_ZEROSIGN; break;
      case '1':
      case '2':
      case '5': format.step = ch - '0'; break;
      case 'A': format.flags |= PPFMT_DMS; break;
      case 'F': format.flags |= PPFMT_FILL; break;
      case 'I': format.flags |= PPFMT_OPTPOINT; break;
      case 'S': format.flags = (format.flags | PPFMT_SPACEPAD) & ~PPFMT_ZEROPAD; break;
      case 'Z': format.flags = (format.flags | PPFMT_ZEROPAD) & ~PPFMT_SPACEPAD; break;
      case 's': format.flags = (format.flags | PPFMT_SPACETRAIL) & ~PPFMT_KEEPTRAIL; break;
      case 'z': format.flags = (format.flags | PPFMT_KEEPTRAIL) & ~PPFMT_SPACETRAIL; break;
      case 'D': ++format.intDigits; break;
      case 'd': ++format.decDigits; break;
      default:
        m_strFormatError.Format("Illegal format character \"%c\" \nat position %d\nIn Word \"%s\" ", ch, i + 1,
                                source.GetString());
        return false;
    }
  }
  format.width += format.intDigits + format.decDigits;
  return true;
}

// The walk of the format text that writing a value makes, with what does
// not depend on the value done once: quotes and flag characters write
// nothing, a second 'D', 'd' or point is passed over, and every other
// character is a literal.
void CPPRword::MakePlan(CPPRformatPlan& plan, const CString& text, const CPPRformat& format) {
  plan.text = text.str();
  plan.format = format;
  plan.made = true;
  plan.count = 0;
  plan.literals.clear();
  plan.literalCount = 0;
  bool quoted = false;
  bool intDone = false, fracDone = false, pointDone = false;
  const auto literal = [&plan](char ch) {
    if (plan.count == 0 || plan.steps[plan.count - 1].part != CPPRformatPlan::kLiteral) {
      CPPRformatPlan::Step& step = plan.steps[plan.count++];
      step = CPPRformatPlan::Step{};
      step.begin = static_cast<uint32_t>(plan.literals.size());
    }
    plan.literals += ch;
    ++plan.steps[plan.count - 1].length;
    ++plan.literalCount;
  };
  const auto part = [&plan](CPPRformatPlan::Part kind, char ch) {
    CPPRformatPlan::Step& step = plan.steps[plan.count++];
    step = CPPRformatPlan::Step{};
    step.part = kind;
    step.point = ch;
  };
  for (int i = 0; i < text.GetLength(); ++i) {
    const char ch = text[i];
    if (ch == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) {
      literal(ch);
      continue;
    }
    if (IsFlagCharacter(ch)) continue;
    if (ch == 'D') {
      if (!intDone) part(CPPRformatPlan::kInt, 0);
      intDone = true;
    } else if (ch == 'd') {
      if (!fracDone) part(CPPRformatPlan::kFrac, 0);
      fracDone = true;
    } else if (ch == ',' || ch == '.') {
      if (!pointDone) part(CPPRformatPlan::kPoint, ch);
      pointDone = true;
    } else {
      literal(ch);
    }
  }
  // The short way's form (see WritePlain).
  using Plan = CPPRformatPlan;
  constexpr int32_t kWorkingBits = PPFMT_QUOTED | PPFMT_INTDONE | PPFMT_FRACDONE | PPFMT_POINTDONE;
  const int32_t others = format.flags & ~(kWorkingBits | PPFMT_FITS | PPFMT_POINTZERO);
  int at = plan.count > 0 && plan.steps[0].part == Plan::kLiteral ? 1 : 0;
  const bool literalFits = at == 0 || plan.literals.size() <= kPlainLiteral;
  bool shape = plan.count > at && plan.steps[at].part == Plan::kInt;
  ++at;
  if (shape && plan.count > at)
    shape = plan.count == at + 2 && plan.steps[at].part == Plan::kPoint && plan.steps[at + 1].part == Plan::kFrac;
  plan.plain = shape && literalFits && others == 0 && format.intDigits >= 1 && format.intDigits <= kMaxDigits &&
               format.decDigits >= 0 && format.decDigits <= 6 &&
               (format.step == 1 || format.step == 2 || format.step == 5);
}

// The common form of a plan (CPPRformatPlan::plain): what the walk of
// FormatValue writes for it, the value rounded to `whole` units and
// `fraction` (of 10^-decimals).
bool CPPRword::WritePlain(CString& out, const CPPRformatPlan& plan, bool negative, uint32_t whole,
                          uint32_t fraction, int intDigits, int decDigits) {
  char text[kPlainLiteral + kMaxDigits + 16];
  char* end = text;
  if (plan.steps[0].part == CPPRformatPlan::kLiteral) {
    CopyBytes(end, plan.literals.data(), plan.literals.size());
    end += plan.literals.size();
  }
  // A negative value that rounds to 0 prints as 0.
  if (negative && (whole != 0 || fraction != 0)) *end++ = '-';
  // The digits go straight in (there is room for ten), and stars over
  // them where they are more than the format's.
  char* const digits = end;
  end = std::to_chars(digits, digits + 16, whole).ptr;
  const bool fits = end - digits <= intDigits;
  if (!fits) {
    std::memset(digits, '*', static_cast<size_t>(intDigits));
    end = digits + intDigits;
  }
  if (plan.count > 2 && plan.steps[plan.count - 1].part == CPPRformatPlan::kFrac) {
    *end++ = plan.steps[plan.count - 2].point;
    // The decimals without their trailing zeros.
    WriteDecimals(end, fraction, decDigits);
    int last = decDigits;
    while (last > 0 && end[last - 1] == '0') --last;
    end += last;
    if ((plan.format.flags & PPFMT_POINTZERO) && end[-1] == '.') *end++ = '0';
  }
  out.str().assign(text, static_cast<size_t>(end - text));
  return fits;
}

bool CPPRword::FormatValue(CString& out, double value, int selector) const {
  out.Empty();
  char sign = 0;
  if (value < 0) {
    sign = '-';
    value = -value;
  } else if (value > 0) {
    sign = '+';
  } else {
    value = 0.0;  // -0.0 prints as "-0"
  }

  const CString& text = selector == 0 ? m_strFormat1 : m_strFormat2;
  const CPPRformat& format = selector == 0 ? m_Format1 : m_Format2;
  CPPRformatPlan& plan = m_Plans[selector == 0 ? 0 : 1];
  if (!plan.made || !(plan.format == format) || !SameText(plan.text, text.str())) MakePlan(plan, text, format);
  const int intDigits = Clamp(format.intDigits, kMaxDigits);
  const int decDigits = Clamp(format.decDigits, kMaxDigits);
  if (plan.plain) {
    uint32_t whole = 0, fraction = 0;
    if (RoundToDigits(value, decDigits, format.step, whole, fraction))
      return WritePlain(out, plan, sign == '-', whole, fraction, intDigits, decDigits);
  }

  // Both parts point into `printed`, or the integer part at the text of a
  // value too large to print.
  char printed[400];
  std::string_view intText;
  std::string_view fracText;
  bool copyWhole = false;  // "#INFINITE#" written whatever the integer digits
  if (value > kInfiniteLimit) {
    intText = "#INFINITE#";
    copyWhole = value > kCopyLimit;
  } else {
    if (format.flags & PPFMT_DMS) value = DegreesToDms(value, decDigits);
    bool zero = false;
    uint32_t whole = 0, fraction = 0;
    if (RoundToDigits(value, decDigits, format.step, whole, fraction)) {
      // The digits of the rounded value as "%.6f" prints them, to the
      // decimals the format shows.
      zero = whole == 0 && fraction == 0;
      char* end = std::to_chars(printed, printed + 16, whole).ptr;
      intText = std::string_view(printed, static_cast<size_t>(end - printed));
      WriteDecimals(end, fraction, decDigits);
      fracText = std::string_view(end, static_cast<size_t>(decDigits));
    } else {
      value = RoundToStep(value, decDigits, format.step);
      zero = value == 0.0;
      // Printed as "%.6f" would print it (the same exact rounding), without
      // going through the formatted-output machinery.
      const char* end = WriteSixDecimals(printed, printed + sizeof printed, value);
      const std::string_view s(printed, static_cast<size_t>(end - printed));
      // The point stands before the six decimals.
      const size_t point = s.size() >= 7 && s[s.size() - 7] == '.' ? s.size() - 7 : s.find('.');
      intText = s.substr(0, point);
      if (point != std::string_view::npos) fracText = s.substr(point + 1);
      fracText = fracText.substr(0, std::min<size_t>(fracText.size(), std::min(decDigits, kMaxFraction)));
    }
    if (zero) sign = 0;  // a small negative value that rounds away prints as 0, not "-0"
    if ((format.flags & PPFMT_ZEROSIGN) && zero) sign = static_cast<char>(format.signChar);
  }

  // Working bits live in a copy: formatting leaves the stored descriptor,
  // and so the saved definition, as it was.
  int32_t flags = (format.flags & ~(PPFMT_QUOTED | PPFMT_INTDONE | PPFMT_FRACDONE | PPFMT_POINTDONE)) | PPFMT_FITS;
  // The text is written into a buffer of the most it can take: the
  // literals, a sign, the integer part (padded, starred or "#INFINITE#"),
  // the point, the decimals with their spaces and a '0', or the fill width.
  const size_t most = plan.literals.size() +
                      std::max<size_t>(std::max<size_t>(intDigits, intText.size()) + 2 * kMaxFraction + 4,
                                       static_cast<size_t>(kMaxWidth));
  char local[1024];
  std::unique_ptr<char[]> large;
  char* const first = most <= sizeof local ? local : (large = std::make_unique<char[]>(most)).get();
  char* end = first;
  const auto put = [&end](const char* from, size_t n) {
    CopyBytes(end, from, n);
    end += n;
  };
  const auto repeat = [&end](size_t n, char ch) {
    if (n == 0) return;  // mostly: no padding
    std::memset(end, ch, n);
    end += n;
  };
  // The sign waits for the first digit or point; a '+' only shows when the
  // format asks for an explicit sign.
  auto writeSign = [&] {
    if (sign != 0 && (sign == '-' || (flags & PPFMT_SIGNED))) {
      *end++ = sign;
      sign = 0;
    }
  };

  for (int i = 0; i < plan.count; ++i) {
    const CPPRformatPlan::Step& step = plan.steps[i];
    switch (step.part) {
      case CPPRformatPlan::kLiteral:
        put(plan.literals.data() + step.begin, step.length);
        break;
      case CPPRformatPlan::kInt:
        if (copyWhole) {
          writeSign();
          put(intText.data(), intText.size());
        } else if (intText.size() > static_cast<size_t>(intDigits)) {
          writeSign();
          repeat(static_cast<size_t>(intDigits), '*');
          flags &= ~PPFMT_FITS;
        } else {
          const size_t pad = intDigits - intText.size();
          if (flags & PPFMT_ZEROPAD) {
            writeSign();
            repeat(pad, '0');
          } else if (flags & PPFMT_SPACEPAD) {
            repeat(pad, ' ');
          }
          writeSign();
          if (intText.empty() && !(flags & (PPFMT_ZEROPAD | PPFMT_KEEPTRAIL)))
            *end++ = '0';
          else
            put(intText.data(), intText.size());
        }
        break;
      case CPPRformatPlan::kFrac: {
        size_t last = fracText.size();
        size_t spaces = 0;
        if (!(flags & PPFMT_KEEPTRAIL)) {
          // Without integer digits the first decimal always stays.
          const size_t keep = intDigits > 0 ? 0 : 1;
          while (last > keep && fracText[last - 1] == '0') --last;
          if (flags & PPFMT_SPACETRAIL) spaces = fracText.size() - last;
        }
        writeSign();
        put(fracText.data(), last);
        repeat(spaces, ' ');
        if ((flags & PPFMT_POINTZERO) && end != first && end[-1] == '.') *end++ = '0';
        break;
      }
      case CPPRformatPlan::kPoint: {
        writeSign();
        const bool omit = (flags & PPFMT_OPTPOINT) && ((flags & PPFMT_KEEPTRAIL) || AllZeros(fracText));
        if (!omit) *end++ = step.point;
        break;
      }
    }
  }

  if (flags & PPFMT_FILL) {
    const size_t width = static_cast<size_t>(Clamp(format.width, kMaxWidth) + plan.literalCount);
    const size_t written = static_cast<size_t>(end - first);
    if (written < width) repeat(width - written, ' ');
  }
  out.str().assign(first, static_cast<size_t>(end - first));
  return (flags & PPFMT_FITS) != 0;
}
