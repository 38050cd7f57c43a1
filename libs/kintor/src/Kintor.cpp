/*
 * Evaluates the text by recursive descent, computing values while reading and building no tree.
 * EvaluateExpression bounds the text, runs one Parser over it and turns the resulting Fault into
 * flags. Inside the parser, control falls from Expression through Term, Unary and Power to
 * Primary, each level binding tighter, and brackets or call arguments climb back to Expression.
 * The methods share the read position, two depth counters and a fault that sticks once set; a
 * number returned after a fault means nothing and is dropped.
 */
#include "kintor/Kintor.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Syntax also covers unknown names, wrong argument counts and too deep nesting; Arithmetic also
// covers an assignment the callback refuses.
enum class Fault { None, Syntax, Arithmetic };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) {
  // Bytes from 0x80 up count as letters, so a UTF-8 name is taken whole without decoding. The cast
  // matters where char is signed, since such bytes would compare as negative.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only the first text is folded, so b must be given in lower case.
bool SameNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

// Sine and cosine of degrees, exact at multiples of 90 so that cos(90) is 0.
double SinDeg(double deg) {
  // fmod keeps the sign of its argument: -90 gives q = -1, which becomes 3 and selects -1.0.
  double r = std::fmod(deg, 360.0);
  if (std::fmod(r, 90.0) == 0.0) {
    int q = static_cast<int>(r / 90.0);
    if (q < 0) q += 4;
    static const double kExact[4] = {0.0, 1.0, 0.0, -1.0};
    return kExact[q % 4];
  }
  return std::sin(r * kPi / 180.0);
}
// The shift brings the exact table to cosines too: cos(90) is looked up as the sine of 180. The
// zero test in "tan" depends on this.
double CosDeg(double deg) { return SinDeg(deg + 90.0); }

class Parser {
 public:
  Parser(std::string_view text, ExprVariableFn callback) : m_text(text), m_callback(callback) {}

  // A leading name followed by '=' makes an assignment; otherwise the position goes back and the
  // name is read again as part of an expression. In "a == 3" the second '=' starts no operand, so
  // it is a syntax fault.
  Fault Run(double& value) {
    SkipBlanks();
    size_t save = m_pos;
    std::string_view name = Name();
    SkipBlanks();
    if (!name.empty() && Peek() == '=') {
      ++m_pos;
      value = Expression();
      if (m_fault == Fault::None) Finish();
      // The callback is asked last, so a bad right-hand side or trailing text never changes a
      // variable.
      if (m_fault == Fault::None) Assign(name, value);
      return m_fault;
    }
    m_pos = save;
    value = Expression();
    if (m_fault == Fault::None) Finish();
    return m_fault;
  }

 private:
  // The '\0' at the end matches no operator, digit or name character, so callers can test the
  // result without checking the bounds.
  char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
  void SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }
  // The first fault wins, because later ones may only follow from it and would change the flags
  // reported.
  void Fail(Fault f) {
    if (m_fault == Fault::None) m_fault = f;
  }
  double Checked(double v) {
    if (!std::isfinite(v)) Fail(Fault::Arithmetic);
    return v;
  }
  void Finish() {
    SkipBlanks();
    if (m_pos != m_text.size()) Fail(Fault::Syntax);
  }

  std::string_view Name() {
    size_t start = m_pos;
    if (!IsNameStart(Peek())) return {};
    while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) ++m_pos;
    return m_text.substr(start, m_pos - start);
  }

  bool IsReserved(std::string_view name) const;

  void Assign(std::string_view name, double value) {
    if (IsReserved(name) || !m_callback) {
      Fail(Fault::Syntax);
      return;
    }
    // The name is a view into the text with no terminator of its own, so the callback needs a
    // copy. The value is copied too, since the callback gets a writable pointer.
    std::string n(name);
    double v = value;
    if (!m_callback(kExprSetVariable, n.c_str(), &v)) Fail(Fault::Arithmetic);
  }

  // The loop groups from the left: 10-4-3 is (10-4)-3, which is 3.
  double Expression() {
    double v = Term();
    for (;;) {
      SkipBlanks();
      char c = Peek();
      if (m_fault != Fault::None || (c != '+' && c != '-')) return v;
      ++m_pos;
      double r = Term();
      v = Checked(c == '+' ? v + r : v - r);
    }
  }

  double Term() {
    double v = Unary();
    for (;;) {
      SkipBlanks();
      char c = Peek();
      if (m_fault != Fault::None || (c != '*' && c != '/')) return v;
      ++m_pos;
      double r = Unary();
      if (c == '/' && r == 0.0) {
        Fail(Fault::Arithmetic);
        return 0.0;
      }
      v = Checked(c == '*' ? v * r : v / r);
    }
  }

  // A sign applies to a whole power, so -2^2 negates 4. Each sign takes one level of depth, which
  // bounds the recursion for a long row of signs.
  double Unary() {
    SkipBlanks();
    char c = Peek();
    if (c == '-' || c == '+') {
      ++m_pos;
      if (!Enter()) return 0.0;
      double v = Unary();
      --m_depth;
      return c == '-' ? -v : v;
    }
    return Power();
  }

  double Power() {
    double base = Primary();
    SkipBlanks();
    if (m_fault != Fault::None || Peek() != '^') return base;
    ++m_pos;
    if (!Enter()) return 0.0;
    // Reading the exponent through Unary allows 2^-1 and groups from the right: 2^3^2 is 2^9, or
    // 512.
    double exponent = Unary();
    --m_depth;
    if (m_fault != Fault::None) return 0.0;
    if (base == 0.0 && exponent < 0.0) {
      Fail(Fault::Arithmetic);
      return 0.0;
    }
    double v = std::pow(base, exponent);
    if (std::isnan(v)) Fail(Fault::Arithmetic);
    return Checked(v);
  }

  // After true the caller must lower m_depth itself; on false the step is already undone, so the
  // caller just returns.
  bool Enter() {
    if (++m_depth > kExprMaxDepth) {
      Fail(Fault::Syntax);
      --m_depth;
      return false;
    }
    return true;
  }

  double Primary() {
    SkipBlanks();
    char c = Peek();
    if (IsDigit(c) || c == '.') return Number();
    if (c == '(') {
      ++m_pos;
      if (!Enter()) return 0.0;
      // In max((1,5), 2) the bracket reads 1.5, and restoring the count makes the next comma a
      // separator again.
      int calls = m_callDepth;
      m_callDepth = 0;  // a decimal comma is allowed again inside brackets
      double v = Expression();
      m_callDepth = calls;
      --m_depth;
      SkipBlanks();
      if (Peek() != ')') Fail(Fault::Syntax);
      else ++m_pos;
      return v;
    }
    std::string_view name = Name();
    if (name.empty()) {
      Fail(Fault::Syntax);
      return 0.0;
    }
    SkipBlanks();
    // A bracket after a name means a call, even for "pi". Without one, a function name such as
    // "sin" is looked up as a variable.
    if (Peek() == '(') return Call(name);
    if (SameNoCase(name, "pi")) return kPi;
    return Variable(name);
  }

  double Variable(std::string_view name) {
    std::string n(name);
    double v = 0.0;
    // A name the callback does not know is a syntax fault, while a known variable holding infinity
    // or NaN is an arithmetic one.
    if (!m_callback || !m_callback(kExprReadVariable, n.c_str(), &v)) {
      Fail(Fault::Syntax);
      return 0.0;
    }
    return Checked(v);
  }

  // Literal: digits with an optional point (or comma between digits) and
  // exponent.
  double Number() {
    // The literal is rebuilt with '.' because from_chars takes no decimal comma: "12,5" becomes
    // "12.5".
    std::string lit;
    bool point = false;
    while (m_pos < m_text.size()) {
      char c = m_text[m_pos];
      if (IsDigit(c)) {
        lit += c;
      } else if (c == '.' && !point) {
        point = true;
        lit += '.';
      } else if (c == ',' && !point && m_callDepth == 0 && !lit.empty() && m_pos + 1 < m_text.size() &&
                 IsDigit(m_text[m_pos + 1])) {
        point = true;
        lit += '.';
      } else {
        break;
      }
      ++m_pos;
    }
    if ((Peek() == 'e' || Peek() == 'E') && lit != ".") {
      size_t p = m_pos + 1;
      if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) ++p;
      // The exponent is consumed only if a digit follows; in "2e" the 'e' stays unread and the
      // parse then fails on it.
      if (p < m_text.size() && IsDigit(m_text[p])) {
        lit += 'e';
        lit.append(m_text.substr(m_pos + 1, p - m_pos - 1));
        m_pos = p;
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) lit += m_text[m_pos++];
      }
    }
    double v = 0.0;
    auto r = std::from_chars(lit.data(), lit.data() + lit.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
      Fail(Fault::Arithmetic);
      return 0.0;
    }
    // This is where a lone "." is refused.
    if (r.ec != std::errc() || r.ptr != lit.data() + lit.size()) Fail(Fault::Syntax);
    return v;
  }

  // Arguments are evaluated before the name is looked up, so a fault in one hides an unknown
  // function. An empty list fails, as Expression needs an operand.
  double Call(std::string_view name) {
    ++m_pos;  // '('
    if (!Enter()) return 0.0;
    double args[2] = {0.0, 0.0};
    int count = 0;
    SkipBlanks();
    ++m_callDepth;
    while (m_fault == Fault::None) {
      double v = Expression();
      // Arguments beyond the second are counted but not stored, which lets Apply refuse the call
      // by its count.
      if (count < 2) args[count] = v;
      ++count;
      SkipBlanks();
      char c = Peek();
      if (c == ',' || c == ';') {
        ++m_pos;
        continue;
      }
      if (c == ')') ++m_pos;
      else Fail(Fault::Syntax);
      break;
    }
    --m_callDepth;
    --m_depth;
    if (m_fault != Fault::None) return 0.0;
    return Apply(name, args, count);
  }

  double Apply(std::string_view name, const double* a, int count);

  std::string_view m_text;
  ExprVariableFn m_callback;
  size_t m_pos = 0;
  int m_depth = 0;
  int m_callDepth = 0;
  Fault m_fault = Fault::None;
};

// The function table: name, argument count, evaluation. A result of NaN
// marks an argument outside the function's domain.
struct Function {
  const char* name;
  int args;
  double (*fn)(const double* a);
};

// Names must be in lower case for SameNoCase, and args may not exceed the two values Call stores.
// IsReserved walks the same table, so a name added here can no longer be assigned.
const Function kFunctions[] = {
    {"sin", 1, [](const double* a) { return SinDeg(a[0]); }},
    {"cos", 1, [](const double* a) { return CosDeg(a[0]); }},
    {"tan", 1, [](const double* a) {
       double c = CosDeg(a[0]);
       return c == 0.0 ? NAN : SinDeg(a[0]) / c;
     }},
    {"asin", 1, [](const double* a) { return std::asin(a[0]) * 180.0 / kPi; }},
    {"acos", 1, [](const double* a) { return std::acos(a[0]) * 180.0 / kPi; }},
    {"atan", 1, [](const double* a) { return std::atan(a[0]) * 180.0 / kPi; }},
    {"atan2", 2, [](const double* a) { return std::atan2(a[0], a[1]) * 180.0 / kPi; }},
    {"sqrt", 1, [](const double* a) { return std::sqrt(a[0]); }},
    {"abs", 1, [](const double* a) { return std::fabs(a[0]); }},
    {"exp", 1, [](const double* a) { return std::exp(a[0]); }},
    {"ln", 1, [](const double* a) { return a[0] > 0.0 ? std::log(a[0]) : NAN; }},
    {"log10", 1, [](const double* a) { return a[0] > 0.0 ? std::log10(a[0]) : NAN; }},
    {"floor", 1, [](const double* a) { return std::floor(a[0]); }},
    {"ceil", 1, [](const double* a) { return std::ceil(a[0]); }},
    {"round", 1, [](const double* a) { return std::round(a[0]); }},
    {"min", 2, [](const double* a) { return a[0] < a[1] ? a[0] : a[1]; }},
    {"max", 2, [](const double* a) { return a[0] > a[1] ? a[0] : a[1]; }},
};

bool Parser::IsReserved(std::string_view name) const {
  if (SameNoCase(name, "pi")) return true;
  for (const Function& f : kFunctions)
    if (SameNoCase(name, f.name)) return true;
  return false;
}

double Parser::Apply(std::string_view name, const double* a, int count) {
  for (const Function& f : kFunctions) {
    if (!SameNoCase(name, f.name)) continue;
    if (count != f.args) {
      Fail(Fault::Syntax);
      return 0.0;
    }
    return Checked(f.fn(a));
  }
  Fail(Fault::Syntax);
  return 0.0;
}

// An optional sign and one literal, nothing else.
bool IsPlainNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t start = i;
  bool digits = false;
  bool point = false;
  while (i < text.size()) {
    char c = text[i];
    if (IsDigit(c)) digits = true;
    else if ((c == '.' || (c == ',' && digits && i + 1 < text.size() && IsDigit(text[i + 1]))) && !point) point = true;
    else break;
    ++i;
  }
  if (!digits || i == start) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t p = i + 1;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    if (p < text.size() && IsDigit(text[p])) {
      i = p;
      while (i < text.size() && IsDigit(text[i])) ++i;
    }
  }
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i == text.size();
}

}  // namespace

int EvaluateExpression(ExprVariableFn callback, const char* text, double* result) {
  if (!text) return kExprFailed;
  // Reading stops one byte past the limit, enough to tell that a text is too long without scanning
  // all of it.
  std::string_view view(text, strnlen(text, kExprMaxLength + 1));
  if (view.size() > static_cast<size_t>(kExprMaxLength)) return kExprFailed;
  double value = 0.0;
  Parser parser(view, callback);
  switch (parser.Run(value)) {
    case Fault::Syntax: return kExprFailed;
    case Fault::Arithmetic: return kExprFailed | kExprFurtherError;
    case Fault::None: break;
  }
  // A null result is allowed; the flags are still returned and an assignment still takes place.
  if (result) *result = value;
  return IsPlainNumber(view) ? 0 : kExprIsExpression;
}
