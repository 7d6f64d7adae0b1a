/*
 * Composes error texts from component, method or routine names, looks up delimiters by character,
 * and advances a shared progress counter that start-up clears.
 */
#include "base/Orvo_orvobase.h"

#include "base/Orvo_startup_internal.h"

namespace orvo {

double ProcStat = 0.0;
double LastProcStat = 0.0;
bool AbortMathProc = false;
TMathFeedBackProc MathFeedBackProc = nullptr;

std::string ComponentMessage(const rtl::TComponent& component, std::string_view text) {
  std::string m = "Component \"";
  m += component.Name();
  m += "\": ";
  m += text;
  return m;
}

std::string ComponentMethodMessage(const rtl::TComponent& component, std::string_view method,
                                   std::string_view text) {
  std::string m = "Component \"";
  m += component.Name();
  m += ".";
  m += method;
  m += "\": ";
  m += text;
  return m;
}

std::string RoutineMessage(std::string_view routine, std::string_view text) {
  std::string m(routine);
  m += ": ";
  m += text;
  return m;
}

TCSVDelimiters ResolveCSVDelimiter(char Delim) noexcept {
  // The ordinal doubles as the table index: ';' matches at d = 2, giving csvSemicolon.
  for (uint8_t d = csvUnknown; d <= csvTab; ++d)
    if (CSVDELIMITERS[d] == Delim) return static_cast<TCSVDelimiters>(d);
  return csvUnknown;
}

bool ReportProgress(double amount) {
  ProcStat += amount;
  if (MathFeedBackProc) MathFeedBackProc(ProcStat);
  // Read after the callback has run, so a callback that sets the flag stops an honouring caller at
  // this same step.
  return AbortMathProc;
}

namespace detail {
// A pending AbortMathProc is not cleared here.
void OrvobaseStartup() { ProcStat = 0.0; }
void OrvobaseShutdown() {}
}  // namespace detail

}  // namespace orvo
