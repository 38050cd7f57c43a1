#include "core/CTime.h"

#include <locale.h>

#include <chrono>
#include <string>

namespace {

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// The long forms "%#x" (date: "Monday, December 14, 2026", the day without
// a leading zero), "%#X" (time: "09:05:07") and "%#c" (both, a space
// between) spelt out in codes strftime knows; every other code stays.
std::string ExpandLongForms(const struct tm& tm, const char* pszFormat) {
  const std::string longDate = "%A, %B " + std::to_string(tm.tm_mday) + ", %Y";
  std::string out;
  for (const char* p = pszFormat; *p; ++p) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    if (p[1] == '#' && (p[2] == 'c' || p[2] == 'x' || p[2] == 'X')) {
      if (p[2] != 'X') out += longDate;
      if (p[2] == 'c') out += ' ';
      if (p[2] != 'x') out += "%H:%M:%S";
      p += 2;
      continue;
    }
    out += *p++;  // the code's letter (or "%%") is copied as it stands
    out += *p;
  }
  return out;
}

CString FormatTm(const struct tm& tm, const char* pszFormat) {
  if (!pszFormat || !*pszFormat) return CString();
  const std::string expanded = ExpandLongForms(tm, pszFormat);
  pszFormat = expanded.c_str();
  // strftime gives 0 both for "no room" and for an empty result; grow the
  // buffer a few times, then take the result as empty.
  std::string buf(256, '\0');
  for (int i = 0; i < 6; ++i) {
    const size_t n = strftime_l(buf.data(), buf.size(), pszFormat, &tm, CLocale());
    if (n > 0) {
      buf.resize(n);
      return CString(std::move(buf));
    }
    buf.assign(buf.size() * 4, '\0');
  }
  return CString();
}

}  // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  struct tm tm {};
  tm.tm_year = nYear - 1900;
  tm.tm_mon = nMonth - 1;
  tm.tm_mday = nDay;
  tm.tm_hour = nHour;
  tm.tm_min = nMin;
  tm.tm_sec = nSec;
  tm.tm_isdst = nDST;
  const time_t t = mktime(&tm);
  m_time = t == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

CTime CTime::GetCurrentTime() {
  using namespace std::chrono;
  return CTime(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool CTime::GetLocalTm(struct tm* pTm) const {
  const time_t t = static_cast<time_t>(m_time);
  return localtime_r(&t, pTm) != nullptr;
}

bool CTime::GetGmtTm(struct tm* pTm) const {
  const time_t t = static_cast<time_t>(m_time);
  return gmtime_r(&t, pTm) != nullptr;
}

namespace {
struct tm Local(int64_t t) {
  struct tm tm {};
  CTime(t).GetLocalTm(&tm);
  return tm;
}
}  // namespace

int CTime::GetYear() const { return Local(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return Local(m_time).tm_mon + 1; }
int CTime::GetDay() const { return Local(m_time).tm_mday; }
int CTime::GetHour() const { return Local(m_time).tm_hour; }
int CTime::GetMinute() const { return Local(m_time).tm_min; }
int CTime::GetSecond() const { return Local(m_time).tm_sec; }
int CTime::GetDayOfWeek() const { return Local(m_time).tm_wday + 1; }

CString CTime::Format(const char* pszFormat) const {
  struct tm tm {};
  if (!GetLocalTm(&tm)) return CString();
  return FormatTm(tm, pszFormat);
}

CString CTime::FormatGmt(const char* pszFormat) const {
  struct tm tm {};
  if (!GetGmtTm(&tm)) return CString();
  return FormatTm(tm, pszFormat);
}
