// Tag readers and the attribute scanner of the XML-like records.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_streams.h"

namespace {

using namespace orvo;

struct TextStream {
  explicit TextStream(const std::string& text) {
    if (!text.empty()) s.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
    s.SetPosition(0);
  }
  rtl::TMemoryStream s;
};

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

Tag NextInStream(rtl::TStream& s, std::span<const std::string_view> list) {
  Tag t{0, "stale", "stale"};
  t.index = ReadNextTagInStream(s, list, t.attributes, t.content);
  return t;
}

// ---------------------------------------------------------------- ReadNextTagInStream

TEST(ReadNextTagInStream, TagsOfTheLabelRecord) {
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
      {"<a>xy>z", {2, "", "xy>z"}},              // no closing tag: all that followed
      {"<a>x<a>y</a>z</a>", {2, "", "x<a>y"}},   // the first closing tag ends the content
      {"<posxy x=1", {1, "x=1", ""}},            // cut off: split like a whole tag
      {"<", {2, "", ""}},
      {"<>", {2, "", ""}},
  };
  for (const Case& c : cases) {
    TextStream t(c.input);
    EXPECT_EQ(NextInStream(t.s, kLabelTags), c.expected) << c.input;
  }
}

TEST(ReadNextTagInStream, ClosingTagReadsNoContent) {
  constexpr std::string_view tags[] = {"custtextlbl", "/custtextlbl", "$invalid"};
  TextStream t("</CustTextLbl>rest</x>");
  EXPECT_EQ(NextInStream(t.s, tags), (Tag{1, "", ""}));
  EXPECT_EQ(t.s.Position(), 14);
}

TEST(ReadNextTagInStream, SuccessiveTagsThenTheEndOfTheInput) {
  constexpr std::string_view tags[] = {"a", "b", "$none"};
  TextStream t("<?xml?>\r\n<a>1</a>\r\n<B k=\"v w\">2</b><c/>");
  // A declaration is not skipped (only "!" tags are): it is an unknown tag
  // whose content runs to the end, as "</?xml>" never comes.
  EXPECT_EQ(NextInStream(t.s, tags).index, 2);
  t.s.SetPosition(9);
  EXPECT_EQ(NextInStream(t.s, tags), (Tag{0, "", "1"}));
  EXPECT_EQ(NextInStream(t.s, tags), (Tag{1, "k=\"v w\"", "2"}));
  EXPECT_EQ(NextInStream(t.s, tags), (Tag{2, "", ""}));
  EXPECT_EQ(NextInStream(t.s, tags), (Tag{2, "", ""}));  // the end: the last index
  // With an empty entry, the end of the input gives that entry's index.
  constexpr std::string_view withEmpty[] = {"a", "", "$none"};
  EXPECT_EQ(NextInStream(t.s, withEmpty), (Tag{1, "", ""}));
}

TEST(ReadNextTagInStream, ListEntriesAreComparedExactly) {
  // The name is lower-cased; the entries are not, so an upper-case entry never matches.
  TextStream t("<Name>v</name>");
  std::string attributes;
  std::string content;
  EXPECT_EQ(ReadNextTagInStream(t.s, {"Name", "name", "$"}, attributes, content), 1);
  EXPECT_EQ(content, "v");
}

TEST(ReadNextTagInStream, EmptyListGivesMinusOne) {
  TextStream t("<a>b</a>");
  std::string attributes = "x";
  std::string content = "y";
  EXPECT_EQ(ReadNextTagInStream(t.s, std::span<const std::string_view>(), attributes, content), -1);
  EXPECT_EQ(content, "b");
  EXPECT_EQ(attributes, "");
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
      {"x\"y=1 z=2", "z", ""},        // a quote inside a name
      {"a=1=2 b=3", "b", ""},         // an "=" inside a bare value
      {"a=1\tb=2", "b", ""},          // TAB does not separate attributes
      {"v=\"open value", "v", "open value"},  // unterminated quote: up to the end
      {"v=\"\" w=1", "v", ""},
      {"v=\"\" w=1", "w", "1"},
      {"p=\"a=b\"", "p", "a=b"},
      {"x=1 x=2", "x", "1"},          // the first of equal names
      {"k=v", "", ""},
      {"novalue", "novalue", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanForXMLAttrib(c.text, c.name), c.value) << c.text << " / " << c.name;
}

}  // namespace
