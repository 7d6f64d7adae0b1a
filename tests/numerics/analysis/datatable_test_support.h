// Helpers shared by the data table tests: an event log, a table filled with
// values that name their cells, and the message of a data table error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_datatable.h"

namespace orvo::test {

// Logs every event of a table in order: its name and, for OnResize and
// OnSortExchange, its arguments. Every entry must come with the table as
// Sender; one that does not is logged as "foreign sender".
struct TableEvents {
  struct Entry {
    std::string name;
    std::vector<int32_t> args;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  explicit TableEvents(TDataTable& t) : table(&t) {
    auto plain = [this](const char* name) { return [this, name](rtl::TObject* s) { Log(s, name, {}); }; };
    t.OnChange = plain("change");
    t.OnChangeSetup = plain("setup");
    t.OnChangeNames = plain("names");
    t.OnChangeCellState = plain("cellstate");
    t.OnChangeAttrib = plain("attrib");
    t.OnResize = [this](rtl::TObject* s, int32_t oc, int32_t orows, int32_t nc, int32_t nr) {
      Log(s, "resize", {oc, orows, nc, nr});
    };
    t.OnSortExchange = [this](rtl::TObject* s, uint8_t what, int32_t i1, int32_t i2, int32_t first,
                              int32_t last) {
      Log(s, "exchange", {what, i1, i2, first, last});
    };
  }
  void Log(rtl::TObject* s, const char* name, std::vector<int32_t> args) {
    log.push_back({s == table ? name : "foreign sender", std::move(args)});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Entry& e : log) n.push_back(e.name);
    return n;
  }
  int Count(const std::string& name) const {
    int k = 0;
    for (const Entry& e : log) k += e.name == name ? 1 : 0;
    return k;
  }
  void Clear() { log.clear(); }

  TDataTable* table;
  std::vector<Entry> log;
};

using Names = std::vector<std::string>;

// Resizes t and writes 10c + r into every cell (c, r).
inline void LoadPlaces(TDataTable& t, int32_t cols, int32_t rows) {
  t.Resize(cols, rows);
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) t.SetElem(c, r, 10 * c + r);
}

// Column c of t as a list of its values (through GetElem).
inline std::vector<double> ColumnOf(const TDataTable& t, int32_t c) {
  std::vector<double> v;
  for (int32_t r = 1; r <= t.NrOfRows(); ++r) v.push_back(t.GetElem(c, r));
  return v;
}

inline std::vector<double> RowOf(const TDataTable& t, int32_t r) {
  std::vector<double> v;
  for (int32_t c = 1; c <= t.NrOfColumns(); ++c) v.push_back(t.GetElem(c, r));
  return v;
}

inline std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOrvoDataTableError& e) {
    return e.what();
  }
  return "no EOrvoDataTableError";
}

}  // namespace orvo::test
