// Tag readers and the attribute scanner of the XML-like records.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_streams.h"
#include "platform/rtl_textfile.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

constexpr std::string_view kLabelTags[] = {"custtextlbl", "posxy", "$invalid"};

struct Tag {
  int32_t index;
  std::string attributes;
  std::string content;
  friend bool operator==(const Tag&, const Tag&) = default;
};

std::ostream& operator<<(std::ostream& os, const Tag& t) {
  return os << "{" << t.index << ", '" << t.attributes << "', '" << t.content << "'}";
}

enum Reader { kStream, kTextFile };

// Runs both readers over the same input: a memory stream and a text file
// holding the same bytes.
class TagReaders : public orvo_test::TempDirTest, public ::testing::WithParamInterface<Reader> {
 protected:
  void Load(const std::string& input) {
    stream_.Clear();
    if (!input.empty()) stream_.WriteBuffer(input.data(), static_cast<int32_t>(input.size()));
    stream_.SetPosition(0);
    if (file_.IsOpen()) rtl::CloseFile(file_);
    const std::string path = Path("record.xml");
    WriteBytes(path, input);
    rtl::AssignFile(file_, path);
    rtl::Reset(file_);
  }
  Tag Next(std::span<const std::string_view> list) {
    Tag t{0, "stale", "stale"};
    t.index = GetParam() == kStream ? ReadNextTagInStream(stream_, list, t.attributes, t.content)
                                    : ReadNextTagInTextFile(file_, list, t.attributes, t.content);
    return t;
  }
  Tag First(const std::string& input, std::span<const std::string_view> list) {
    Load(input);
    return Next(list);
  }

  rtl::TMemoryStream stream_;
  rtl::TextFile file_;
};

INSTANTIATE_TEST_SUITE_P(Both, TagReaders, ::testing::Values(kStream, kTextFile),
                         [](const auto& info) { return info.param == kStream ? "Stream" : "TextFile"; });

TEST_P(TagReaders, TagsOfTheLabelRecord) {
  struct Case {
    std::string input;
    Tag expected;
  };
  const Case cases[] = {
      {"<!-- note --><PosXY y=4 />", {1, "y=4", ""}},
      {"<posxy/>", {1, "", ""}},
      {"<caption>Hello <b>you</b></CAPTION>", {2, "", "Hello <b>you</b>"}},
      {"text before <CustTextLbl sig=\"OrvoCSuite\" vers=\"1.0\"  id=x >body\r\n</custtextlbl>",
       {0, "sig=\"OrvoCSuite\" vers=\"1.0\"  id=x", "body\r\n"}},
      {"<posxy x=1 y=2>12</Posxy>", {1, "x=1 y=2", "12"}},
      {"no tags here", {2, "", ""}},
      {"", {2, "", ""}},
      {"<!-- only a comment -->", {2, "", ""}},
      {"<!-- a > b --><posxy/>", {1, "", ""}},  // a comment ends at its first ">"
      {"<a>x<a>y</a>z</a>", {2, "", "x<a>y"}},  // the first closing tag ends the content
      {"<posxy x=1", {1, "x=1", ""}},           // cut off: split like a whole tag
      {"<", {2, "", ""}},
      {"<>", {2, "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(First(c.input, kLabelTags), c.expected) << c.input;
}

TEST_P(TagReaders, ContentCutOffByTheEndOfTheInput) {
  // The stream keeps all that followed the opening tag; the text file only
  // the pieces completed by a ">".
  const bool stream = GetParam() == kStream;
  EXPECT_EQ(First("<a>xy>z", kLabelTags), (Tag{2, "", stream ? "xy>z" : "xy>"}));
  EXPECT_EQ(First("<posxy>1 2", kLabelTags), (Tag{1, "", stream ? "1 2" : ""}));
}

TEST_P(TagReaders, ClosingTagReadsNoContent) {
  constexpr std::string_view tags[] = {"custtextlbl", "/custtextlbl", "$invalid"};
  EXPECT_EQ(First("</CustTextLbl><posxy/>", tags), (Tag{1, "", ""}));
  EXPECT_EQ(Next(kLabelTags), (Tag{1, "", ""}));  // the reader stands right after the closing tag
}

TEST_P(TagReaders, SuccessiveTagsThenTheEndOfTheInput) {
  constexpr std::string_view tags[] = {"a", "b", "$none"};
  Load("<!-- first -->\r\n<a>1</a>\r\n<B k=\"v w\">2</b><c/>");
  EXPECT_EQ(Next(tags), (Tag{0, "", "1"}));
  EXPECT_EQ(Next(tags), (Tag{1, "k=\"v w\"", "2"}));
  EXPECT_EQ(Next(tags), (Tag{2, "", ""}));
  EXPECT_EQ(Next(tags), (Tag{2, "", ""}));  // the end: the last index
  // With an empty entry, the end of the input gives that entry's index.
  constexpr std::string_view withEmpty[] = {"a", "", "$none"};
  EXPECT_EQ(Next(withEmpty), (Tag{1, "", ""}));
}

TEST_P(TagReaders, DeclarationIsAnUnknownTagNotAComment) {
  // Only "!" tags are skipped: "<?xml ...?>" is an unknown element whose
  // closing tag never comes, so its content swallows the rest.
  constexpr std::string_view tags[] = {"a", "$"};
  EXPECT_EQ(First("<?xml version=\"1.0\"?>\r\n<a>1</a>", tags), (Tag{1, "version=\"1.0\"?", "\r\n<a>1</a>"}));
  EXPECT_EQ(Next(tags), (Tag{1, "", ""}));
}

TEST_P(TagReaders, ListEntriesAreComparedExactly) {
  // The name is lower-cased; the entries are not, so an upper-case entry never matches.
  constexpr std::string_view tags[] = {"Name", "name", "$"};
  EXPECT_EQ(First("<Name>v</name>", tags), (Tag{1, "", "v"}));
}

TEST_P(TagReaders, ListAsAnInitializerList) {
  Load("<PosXY x=1/>");
  std::string attributes;
  std::string content;
  const int32_t index = GetParam() == kStream
                            ? ReadNextTagInStream(stream_, {"a", "posxy", "$"}, attributes, content)
                            : ReadNextTagInTextFile(file_, {"a", "posxy", "$"}, attributes, content);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(attributes, "x=1");
}

TEST_P(TagReaders, EmptyListGivesMinusOne) {
  EXPECT_EQ(First("<a>b</a>", std::span<const std::string_view>()).index, -1);
}

TEST(ReadNextTagInTextFile, FileNotOpenRaisesTheIOError) {
  rtl::TextFile f;
  std::string attributes;
  std::string content;
  EXPECT_THROW(ReadNextTagInTextFile(f, kLabelTags, attributes, content), rtl::EInOutError);
}

// ---------------------------------------------------------------- ScanForXMLAttrib

TEST(ScanForXMLAttrib, ValuesByName) {
  struct Case {
    std::string text;
    std::string name;
    std::string value;
  };
  const Case cases[] = {
      {"Filter=\"Text files|*.txt\" ext=txt", "filter", "Text files|*.txt"},
      {"Filter=\"Text files|*.txt\" ext=txt", "EXT", "txt"},
      {"a=1 b=2 c==3 d=4", "a", "1"},
      {"a=1 b=2 c==3 d=4", "b", "2"},
      {"a=1 b=2 c==3 d=4", "c", ""},  // a second "=" ends the scan...
      {"a=1 b=2 c==3 d=4", "d", ""},  // ...so nothing after it is found
      {"a b=2", "a b", "2"},          // a name may hold inner blanks
      {"a b=2", "b", ""},
      {"", "a", ""},
      {"  x =  5 ", "x", "5"},
      {"x\"y=1 z=2", "z", ""},                // a quote inside a name
      {"a=1=2 b=3", "b", ""},                 // an "=" inside a bare value
      {"a=1\tb=2", "b", ""},                  // TAB does not separate attributes
      {"v=\"open value", "v", "open value"},  // unterminated quote: up to the end
      {"v=\"\" w=1", "v", ""},
      {"v=\"\" w=1", "w", "1"},
      {"p=\"a=b\"", "p", "a=b"},
      {"x=1 x=2", "x", "1"},  // the first of equal names
      {"k=v", "", ""},
      {"novalue", "novalue", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScanForXMLAttrib(c.text, c.name), c.value) << c.text << " / " << c.name;
}

}  // namespace
