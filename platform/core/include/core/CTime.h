// CTime: a point in time as signed 64-bit seconds since 1970-01-01 00:00
// UTC; the parts (year, hour, ...) and Format are in local time. CTimeSpan:
// a signed count of seconds. An archive holds a CTime as 8 bytes.
#pragma once

#include <compare>
#include <ctime>

#include "core/CString.h"
#include "core/Types.h"

class CTimeSpan {
 public:
  constexpr CTimeSpan() = default;
  constexpr explicit CTimeSpan(int64_t seconds) : m_span(seconds) {}
  constexpr CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_span(((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  constexpr int64_t GetTimeSpan() const { return m_span; }
  constexpr int64_t GetDays() const { return m_span / (24 * 3600); }
  constexpr int64_t GetTotalHours() const { return m_span / 3600; }
  constexpr LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  constexpr int64_t GetTotalMinutes() const { return m_span / 60; }
  constexpr LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  constexpr int64_t GetTotalSeconds() const { return m_span; }
  constexpr LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }

  constexpr CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
  constexpr CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
  constexpr CTimeSpan operator-() const { return CTimeSpan(-m_span); }
  CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
  CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
  friend constexpr auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

 private:
  int64_t m_span = 0;
};

class CTime {
 public:
  constexpr CTime() = default;
  constexpr explicit CTime(int64_t time) : m_time(time) {}
  // A local date and time. nDST < 0 lets the C library decide whether
  // daylight-saving time is in force. A date that does not exist gives 0.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

  static CTime GetCurrentTime();

  constexpr int64_t GetTime() const { return m_time; }

  // Local time.
  int GetYear() const;
  int GetMonth() const;      // 1-12
  int GetDay() const;        // 1-31
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
  bool GetLocalTm(struct tm* pTm) const;
  bool GetGmtTm(struct tm* pTm) const;

  // strftime codes (%Y %m %d %H %M %S %a %A %b %B %c %x %X %j %p %y %%...);
  // names and digits are those of the C locale whatever the user's locale.
  CString Format(const char* pszFormat) const;
  CString FormatGmt(const char* pszFormat) const;

  constexpr CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  constexpr CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  constexpr CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
  friend constexpr auto operator<=>(const CTime&, const CTime&) = default;

 private:
  int64_t m_time = 0;
};
