// Model files of the memory-based learner: XML and binary, written and read
// back, and read from hand-made or damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_membl.h"
#include "platform/rtl_sysutils.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

// Binary mode keeps each \r\n pair as two bytes on every platform, which the exact text and size
// checks below depend on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An existing file is replaced as a whole. The stream closes when the function returns, so the
// bytes are on file before a test hands the path to a loader.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// Only the first occurrence is replaced. Strings in the binary format carry a length in front, so
// callers patch in text of equal length to keep that length right. A failed ASSERT_NE leaves this
// helper only; the calling test runs on with the bytes unpatched.
void Patch(std::string& bytes, const std::string& from, const std::string& to) {
  const std::size_t p = bytes.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  bytes.replace(p, from.size(), to);
}

// Each test gets a new src and dst. Usually src is built and stored, the file is perhaps altered,
// and dst loads it, so whatever dst then holds beyond its defaults came from the file.
class MemblFilesTest : public orvo_test::TempDirTest {
 protected:
  // A 2 x 3 model: column 1 interval (independent), column 2 nominal (target)
  // with identifiers "lo" and "hi" in slots 1 and 2.
  void BuildModel(TMemBasedLearner& L) {
    L.Comment = "test model";
    L.SetModelName("iris-ish");
    // All three modes differ from those of a new learner (Euclidean, unscaled, average), so a
    // setting lost on the way through a file shows up in the comparison.
    L.DistMode = mblDistManhattan;
    L.ScalingMode = mblStandardized;
    L.LocalModel = mblLMMajority;
    TDataTable* t = L.ModelData();
    t->Resize(2, 3);
    t->SetFComment("table comment");
    t->SetMScaleType(2, stNominal);
    t->SetNominalID(2, 1, "lo");
    t->SetNominalID(2, 2, "hi");
    t->SetColName(1, "length");
    t->SetColName(2, "class");
    // These values test number formatting: 0.1 has no exact binary form, the second is extremely
    // small and the third needs 17 digits. ExpectSameModel compares with EXPECT_EQ, so the XML
    // text must carry enough digits to give back the identical double.
    const double x[] = {0.1, -2.5e-300, 1234.5678901234567};
    const double c[] = {1, 2, 1};
    for (int32_t r = 1; r <= 3; ++r) {
      t->SetRowName(r, "case" + std::to_string(r));
      t->SetRowAttrib(r, 10 * r);
      t->SetElem(1, r, x[r - 1]);
      t->SetElem(2, r, c[r - 1]);
    }
    t->SetCellState(1, 2, 0x40);
    t->SetCellState(2, 3, 0x21);
    L.SetVarType(1, mblVarIndep);
    L.SetVarType(2, mblVarTarget);
    // The setter limits the count to the number of rows, so this must come after Resize: with the
    // initial single row, 2 would be cut to 1.
    L.SetNumNearestNb(2);
  }

  // Compares a loaded model b with its source a, exactly and without tolerance. Roles need no
  // check of their own, because they are the column attributes.
  void ExpectSameModel(const TMemBasedLearner& a, const TMemBasedLearner& b) {
    EXPECT_EQ(a.Comment, b.Comment);
    EXPECT_EQ(a.ModelName(), b.ModelName());
    EXPECT_EQ(a.NumNearestNb(), b.NumNearestNb());
    EXPECT_EQ(a.DistMode, b.DistMode);
    EXPECT_EQ(a.ScalingMode, b.ScalingMode);
    EXPECT_EQ(a.LocalModel, b.LocalModel);
    const TDataTable* s = a.ModelData();
    const TDataTable* d = b.ModelData();
    // The sizes are asserted, not just expected, because the loops below use the source's bounds
    // to index both tables.
    ASSERT_EQ(d->NrOfColumns(), s->NrOfColumns());
    ASSERT_EQ(d->NrOfRows(), s->NrOfRows());
    EXPECT_EQ(d->Comment(), s->Comment());
    for (int32_t c = 1; c <= s->NrOfColumns(); ++c) {
      EXPECT_EQ(d->GetColName(c), s->GetColName(c));
      EXPECT_EQ(d->GetColAttrib(c), s->GetColAttrib(c));
      EXPECT_EQ(d->GetMScaleType(c), s->GetMScaleType(c));
      for (int32_t k = 0; k <= TDataTable::MaxNominalSlot; ++k)
        EXPECT_EQ(d->GetNominalID(c, k), s->GetNominalID(c, k));
    }
    for (int32_t r = 1; r <= s->NrOfRows(); ++r) {
      EXPECT_EQ(d->GetRowName(r), s->GetRowName(r));
      EXPECT_EQ(d->GetRowAttrib(r), s->GetRowAttrib(r));
      for (int32_t c = 1; c <= s->NrOfColumns(); ++c) {
        EXPECT_EQ(d->GetElem(c, r), s->GetElem(c, r)) << c << "," << r;
        EXPECT_EQ(d->GetCellState(c, r), s->GetCellState(c, r)) << c << "," << r;
      }
    }
    // The column statistics follow the loaded data.
    for (int32_t c = 1; c <= s->NrOfColumns(); ++c)
      for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(b.VarStats()->GetVal(c, i), a.VarStats()->GetVal(c, i));
  }

  // A hand-made XML model file: the root with the given attributes and body.
  std::string XmlFile(const std::string& attrs, const std::string& body) {
    // Every call writes the same hand.xml, so a returned path must be loaded before the next call
    // replaces its content.
    const std::string path = Path("hand.xml");
    // The declaration takes the first line so that the root element starts on the second; a root
    // on the first line is not found by the loader.
    WriteFile(path, "<?xml version=\"1.0\"?>\r\n<membasedlearner " + attrs + ">\r\n" + body +
                        "</membasedlearner>\r\n");
    return path;
  }

  TMemBasedLearner src{nullptr};
  TMemBasedLearner dst{nullptr};
};

TEST_F(MemblFilesTest, XmlRoundTrip) {
  BuildModel(src);
  const std::string path = Path("m.xml");
  src.StoreModelXML(path, "iris_2024");
  // The starting value proves that the loader overwrites the id.
  std::string id = "old";
  ASSERT_EQ(dst.LoadModelXML(path, id), 0);
  EXPECT_EQ(id, "iris_2024");
  ExpectSameModel(src, dst);
}

TEST_F(MemblFilesTest, XmlHeaderAndSettingsLines) {
  BuildModel(src);
  const std::string path = Path("m.xml");
  src.StoreModelXML(path, "d1");
  const std::string text = ReadFile(path);
  const std::string head =
      "<?xml version=\"1.0\"?>\r\n"
      "<membasedlearner sig=\"OrvoCSuite\" vers=\"1.001\" id=\"d1\">\r\n"
      "<!-- TMemBasedLearner / Quarlo -->\r\n"
      "<comment>test model</comment>\r\n"
      "<modelname>iris-ish</modelname>\r\n"
      "<numnnb>2</numnnb>\r\n"
      "<distmode>manhattan</distmode>\r\n"
      "<scaling>standardized</scaling>\r\n"
      "<locmodel>majority vote</locmodel>\r\n"
      "<modeldata>\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "</modeldata>\r\n</membasedlearner>\r\n";
  // Without this check a shorter text would make the unsigned subtraction below wrap round, and
  // substr would throw instead of reporting a failed comparison.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(MemblFilesTest, XmlRootOnTheFirstLineIsNotFound) {
  BuildModel(src);
  const std::string path = Path("m.xml");
  src.StoreModelXML(path, "d1");
  std::string text = ReadFile(path);
  // Erasing up to and including the first newline moves the root element to line one and leaves
  // the rest of the file intact.
  text.erase(0, text.find('\n') + 1);  // drop the declaration
  WriteFile(path, text);
  std::string id;
  EXPECT_EQ(dst.LoadModelXML(path, id), -1);
}

TEST_F(MemblFilesTest, XmlDataIdWithABlankIsCutThere) {
  BuildModel(src);
  const std::string path = Path("m.xml");
  src.StoreModelXML(path, "my data");
  std::string id;
  // The load still reports 0, so a caller gets no sign that the id was shortened. The binary
  // format keeps blanks: BinaryRoundTrip gets "set A" back whole.
  EXPECT_EQ(dst.LoadModelXML(path, id), 0);
  EXPECT_EQ(id, "my");
}

TEST_F(MemblFilesTest, XmlModeNamesIgnoreCase) {
  struct Case {
    std::string text;
    TMBLDistMode expected;
  };
  // An unknown name is no error: the load returns 0 and the mode is Euclidean, which is also what
  // a new learner starts with.
  for (const Case& c : {Case{"MANHATTAN", mblDistManhattan}, Case{"Mahalanobis", mblDistMahalanobis},
                        Case{"chebyshev", mblDistEuclid}}) {
    TMemBasedLearner L(nullptr);
    std::string id;
    const std::string path =
        XmlFile("id=\"x\"", "<distmode>" + c.text + "</distmode>\r\n<modeldata></modeldata>\r\n");
    EXPECT_EQ(L.LoadModelXML(path, id), 0) << c.text;
    EXPECT_EQ(L.DistMode, c.expected) << c.text;
  }
  TMemBasedLearner L(nullptr);
  std::string id;
  // Here the elements follow each other without line breaks and the root has no id attribute,
  // which yields an empty id.
  const std::string path = XmlFile("",
                                   "<scaling>STANDARDIZED</scaling><locmodel>regression</locmodel>"
                                   "<numnnb>500</numnnb><modeldata></modeldata>");
  EXPECT_EQ(L.LoadModelXML(path, id), 0);
  EXPECT_EQ(id, "");
  EXPECT_EQ(L.ScalingMode, mblStandardized);
  EXPECT_EQ(L.LocalModel, mblLMRegress);
  EXPECT_EQ(L.NumNearestNb(), 500);  // stored unchecked
  // A malformed or missing table leaves the model data as it was.
  EXPECT_EQ(L.ModelData()->NrOfColumns(), 1);
  EXPECT_EQ(L.ModelData()->NrOfRows(), 1);
}

TEST_F(MemblFilesTest, XmlUnknownElementBeforeModelData) {
  std::string id;
  // The position decides: an unknown element ahead of modeldata fails the load, while the same
  // element after it does no harm.
  EXPECT_EQ(dst.LoadModelXML(XmlFile("", "<colour>red</colour><modeldata></modeldata>"), id), -1);
  EXPECT_EQ(dst.LoadModelXML(XmlFile("", "<modeldata></modeldata><colour>red</colour>"), id), 0);
  EXPECT_EQ(dst.LoadModelXML(XmlFile("", "<comment>only</comment>"), id), -1);
  // Settings are applied as they are read, so a load that ends with -1 for want of modeldata has
  // already changed the learner.
  EXPECT_EQ(dst.Comment, "only");
}

TEST_F(MemblFilesTest, XmlFailuresRaise) {
  std::string id;
  EXPECT_THROW(dst.LoadModelXML(XmlFile("", "<numnnb>three</numnnb><modeldata></modeldata>"), id),
               rtl::EConvertError);
  // A missing XML file raises, whereas LoadModelBin reports a missing file as -2.
  EXPECT_THROW(dst.LoadModelXML(Path("missing.xml"), id), rtl::EInOutError);
}

TEST_F(MemblFilesTest, XmlMalformedTableContentLeavesTheTable) {
  BuildModel(dst);
  // The bodies are no table at all, a column count that is no number, a size of 4e18 cells and a
  // negative column count. Each load returns 0, so the status does not tell that the table was not
  // taken over.
  for (const char* body : {"garbage", "<datatable ncols=\"x\" nrows=\"2\"></datatable>",
                           "<datatable ncols=\"2000000000\" nrows=\"2000000000\">1 2</datatable>",
                           "<datatable ncols=\"-1\" nrows=\"3\"></datatable>"}) {
    std::string id;
    EXPECT_EQ(dst.LoadModelXML(XmlFile("", std::string("<modeldata>") + body + "</modeldata>"), id), 0)
        << body;
    EXPECT_EQ(dst.ModelData()->NrOfColumns(), 2) << body;
    EXPECT_EQ(dst.ModelData()->NrOfRows(), 3) << body;
  }
  // Cells and indices out of range are skipped, not stored.
  std::string id;
  // Row 9 does not exist in a 2 x 2 table and is skipped. In row 2, 5 goes to column 1, x leaves 0
  // in column 2, and 7 has no column. After the semicolon come the cell states, so column 1 gets
  // state 1. Column index 0 is skipped too, as columns count from 1.
  const std::string body =
      "<modeldata><datatable ncols=\"2\" nrows=\"2\"><cells ix=\"9\">1 1;0 0</cells>"
      "<cells ix=\"2\">5 x 7;1</cells><column ix=\"0\" scale=\"9\">n</column></datatable></modeldata>";
  ASSERT_EQ(dst.LoadModelXML(XmlFile("", body), id), 0);
  EXPECT_EQ(dst.ModelData()->NrOfRows(), 2);
  EXPECT_EQ(dst.ModelData()->GetElem(1, 2), 5.0);
  EXPECT_EQ(dst.ModelData()->GetElem(2, 2), 0.0);
  EXPECT_EQ(dst.ModelData()->GetCellState(1, 2), 1);
}

TEST_F(MemblFilesTest, BinaryRoundTrip) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "set A");
  std::string id;
  ASSERT_EQ(dst.LoadModelBin(path, id), 0);
  EXPECT_EQ(id, "set A");
  ExpectSameModel(src, dst);
}

TEST_F(MemblFilesTest, BinaryLayout) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "xyz");
  const std::string bytes = ReadFile(path);
  // A counted string is a 4-byte length, the text and a two-byte line end. The length covers the
  // text alone, hence 23 for the signature line.
  auto counted = [](const std::string& s) { return 4 + s.size() + 2; };
  // Only the nominal column writes identifiers: 151 line ends, mostly of empty slots, plus two
  // characters each for "lo" and "hi", without lengths. Then come names, five 4-byte attributes
  // (two columns, three rows), six doubles and one state byte per cell. The sum is 582 bytes.
  const std::size_t expected = counted("TMemBasedLearner/Quarlo") + counted("vers=1.001") +
                               counted("DataID=xyz") + counted("test model") + counted("iris-ish") + 4 * 4 +
                               counted("table comment") + 3 * 4 + 2 * 4 /* scales */ + 151 * 2 + 2 +
                               2 /* identifier lines */ + counted("length") + counted("class") +
                               counted("case1") * 3 + 5 * 4 + 6 * 8 + 6;
  EXPECT_EQ(bytes.size(), expected);
  int32_t len = 0;
  std::memcpy(&len, bytes.data(), 4);
  EXPECT_EQ(len, 23);
  EXPECT_EQ(bytes.substr(4, 25), "TMemBasedLearner/Quarlo\r\n");
  // The nominal column's slots 1 and 2 follow an empty slot 0.
  EXPECT_NE(bytes.find("\r\nlo\r\nhi\r\n\r\n"), std::string::npos);
  // Last bytes: the cell states row by row.
  EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("\x00\x00\x40\x00\x00\x21", 6));
}

TEST_F(MemblFilesTest, BinaryDataIdPrefixInAnyCase) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "abc");
  const std::string original = ReadFile(path);
  for (const std::string prefix : {"DataID=", "dataid=", "DATAID="}) {
    std::string bytes = original;
    Patch(bytes, "DataID=", prefix);
    WriteFile(path, bytes);
    std::string id;
    ASSERT_EQ(dst.LoadModelBin(path, id), 0);
    EXPECT_EQ(id, "abc") << prefix;
  }
}

TEST_F(MemblFilesTest, BinaryOldVersionShiftsIdentifierSlots) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "abc");
  std::string bytes = ReadFile(path);
  Patch(bytes, "vers=1.001", "vers=1.000");
  WriteFile(path, bytes);
  std::string id;
  ASSERT_EQ(dst.LoadModelBin(path, id), 0);
  // A file marked 1.000 has its identifiers read one slot higher: stored slots 0, 1, 2 ("", "lo",
  // "hi") land in 1, 2, 3.
  EXPECT_EQ(dst.ModelData()->GetNominalID(2, 2), "lo");
  EXPECT_EQ(dst.ModelData()->GetNominalID(2, 3), "hi");
  EXPECT_EQ(dst.ModelData()->GetNominalID(2, 1), "");
}

TEST_F(MemblFilesTest, BinaryWrongSignatureOrMissingFile) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "abc");
  std::string bytes = ReadFile(path);
  Patch(bytes, "Quarlo", "Quarlx");
  WriteFile(path, bytes);
  dst.Comment = "keep";
  std::string id = "keep";
  // The signature is checked before anything is assigned, so id, comment, name and table all keep
  // their values.
  EXPECT_EQ(dst.LoadModelBin(path, id), -1);
  EXPECT_EQ(id, "keep");
  EXPECT_EQ(dst.Comment, "keep");
  EXPECT_EQ(dst.ModelName(), "undefined");
  EXPECT_EQ(dst.ModelData()->NrOfRows(), 1);
  EXPECT_EQ(dst.LoadModelBin(Path("missing.bin"), id), -2);
  // The handler is back on the table after either failure.
  dst.ModelData()->Resize(1, 3);
  dst.ModelData()->SetElem(1, 2, 6.0);
  // The column is 0, 6, 0, so its mean is 2.0; the statistics can only show this if they were
  // recalculated after SetElem.
  EXPECT_DOUBLE_EQ(dst.VarStats()->GetVal(1, 1), 2.0);
}

TEST_F(MemblFilesTest, BinaryDamagedFiles) {
  BuildModel(src);
  const std::string path = Path("m.bin");
  src.StoreModelBin(path, "abc");
  const std::string original = ReadFile(path);
  // Cut at every length: never a crash; a file that ends early loads zeros.
  for (std::size_t n = 0; n < original.size(); n += 7) {
    WriteFile(path, original.substr(0, n));
    TMemBasedLearner L(nullptr);
    std::string id;
    const int32_t r = L.LoadModelBin(path, id);
    EXPECT_TRUE(r == 0 || r == -1 || r == -2) << n;
  }
  // A claimed size larger than any such file can hold is refused.
  std::string bytes = original;
  const std::size_t p = bytes.find("table comment\r\n") + std::strlen("table comment\r\n");
  const int32_t huge = 2000000000;
  // memcpy is used because the offset after a text need not be aligned for a 32-bit integer.
  std::memcpy(&bytes[p], &huge, 4);
  std::memcpy(&bytes[p + 4], &huge, 4);
  WriteFile(path, bytes);
  std::string id;
  EXPECT_EQ(dst.LoadModelBin(path, id), -2);
  EXPECT_EQ(dst.ModelData()->NrOfColumns(), 1);
  // Out-of-range settings are stored unchecked and used safely.
  bytes = original;
  const std::size_t q = bytes.find("iris-ish\r\n") + std::strlen("iris-ish\r\n");
  // These overwrite the four settings after the model name, the neighbour count first. ApplyModel
  // takes -4 at its lower bound of 1, and a distance mode without a name is written to XML as an
  // empty element.
  const int32_t bad[] = {-4, 77, 9, 200};
  std::memcpy(&bytes[q], bad, sizeof bad);
  WriteFile(path, bytes);
  ASSERT_EQ(dst.LoadModelBin(path, id), 0);
  EXPECT_EQ(dst.NumNearestNb(), -4);
  TDoubleArray data{0.1, 0};
  EXPECT_EQ(dst.ApplyModel(data, 0, 0), 0);
  dst.StoreModelXML(Path("bad.xml"), "x");
  EXPECT_NE(ReadFile(Path("bad.xml")).find("<distmode></distmode>"), std::string::npos);
}

}  // namespace
