/*
 * Feeds literal texts to the HTML template producer, the HTML word counter, the URL path extractor
 * and the percent coding, and compares the complete results. A producer test sets a template and
 * calls Convert, which passes tags to the OnHTMLTag callback; the replacement argument comes in
 * holding the tag text and goes out as the text to insert. The template stays in the producer
 * between conversions, and the last result can afterwards be read as a stream or written to a
 * file. The file tests use a temporary directory fixture for their paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_htmlsupport.h"
#include "platform/rtl_streams.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

struct SeenTag {
  std::string name, params, replacement;
};

// A producer whose handler records every tag and answers from a small table
// (tag name -> replacement); other tags are left as they are.
struct Recorder {
  THtmlProducer producer{nullptr};
  std::vector<SeenTag> seen;
  std::vector<std::pair<std::string, std::string>> answers;

  // The handler captures this, so a copied Recorder would still report into the one it was copied
  // from; use it where it was built.
  Recorder() {
    producer.OnHTMLTag = [this](rtl::TObject* sender, const std::string& name, const std::string& params,
                                std::string& replacement) {
      EXPECT_EQ(sender, &producer);
      // Recorded before the answers are applied, so seen keeps the text as it arrived and not the
      // answer.
      seen.push_back({name, params, replacement});
      // There is no break, so when a name is listed twice the later answer wins.
      for (const auto& [n, r] : answers)
        if (n == name) replacement = r;
    };
  }
  // The seen list is not cleared here, so a second Run on the same Recorder appends to the first
  // one's tags.
  std::string Run(const std::string& templ) {
    producer.SetTemplate(templ);
    return producer.Convert();
  }
};

TEST(HtmlProducer, ReplacesTagsThroughTheEvent) {
  Recorder r;
  r.answers = {{"user", "Ann"}};
  EXPECT_EQ(r.Run("Hello <#user name=x>!"), "Hello Ann!");
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].name, "user");
  EXPECT_EQ(r.seen[0].params, "name=x");
  EXPECT_EQ(r.seen[0].replacement, "<#user name=x>");  // arrives as the whole tag
}

TEST(HtmlProducer, TagNamesParamsAndTagText) {
  struct Case {
    std::string templ;
    std::string name, params, tagText;
  };
  // Names arrive in lower case. Blanks around the parameters are dropped and those inside are
  // kept, so "<#Tab   a = 1  b  >" gives "tab" and "a = 1  b".
  const std::vector<Case> cases = {
      {"<#DATE>", "date", "", "<#DATE>"},
      {"x<#Tab   a = 1  b  >y", "tab", "a = 1  b", "<#Tab   a = 1  b  >"},
      // A "<" inside a tag is tag text; the first ">" closes it.
      {"<#a <b>c>", "a", "<b", "<#a <b>"},
      // Not closed: the tag runs to the end; name and params stop before the last character.
      {"a <#tag p1 p2", "tag", "p1 p", "<#tag p1 p2"},
      {"a <#tag", "ta", "", "<#tag"},
      {"ab<#", "", "", "<#"},
      {"<#>", "", "", "<#>"},
      {"<# x>", "", "x", "<# x>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    Recorder r;
    r.Run(c.templ);
    // Asserted rather than expected, because the lines below index seen[0] and would read past an
    // empty vector.
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].name, c.name);
    EXPECT_EQ(r.seen[0].params, c.params);
    EXPECT_EQ(r.seen[0].replacement, c.tagText);
  }
}

// A "<" opens a tag only when "#" follows directly. In "<<#a>>" the first "<" is copied, "<#a>"
// becomes "[a]", and the second ">" is copied as plain text.
TEST(HtmlProducer, OutputOfWholeTemplates) {
  struct Case {
    std::string templ, expected;
  };
  // Every tag is answered with "[" name "]".
  const std::vector<Case> cases = {
      {"a < b", "a < b"},
      {"x<y", "x<y"},
      {"ends in <", "ends in <"},
      {"<", "<"},
      {"", ""},
      {"<<#a>>", "<[a]>"},
      {"<#a><#B x>-<#c", "[a][b]-[]"},  // the unclosed name stops before the last character
      {"a <#open tag", "a [open]"},
      {"#<#x>#", "#[x]#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    THtmlProducer p(nullptr);
    p.OnHTMLTag = [](rtl::TObject*, const std::string& name, const std::string&, std::string& replacement) {
      replacement = "[" + name + "]";
    };
    p.SetTemplate(c.templ);
    EXPECT_EQ(p.Convert(), c.expected);
  }
}

// The replacement already holds the tag text when no handler changes it, which is why closed and
// unclosed tags both come out as they went in.
TEST(HtmlProducer, WithoutHandlerTheOutputIsTheTemplate) {
  THtmlProducer p(nullptr);
  for (const std::string t : {"<#DATE>", "Hello <#user name=x>!", "a <#unclosed", "plain"}) {
    p.SetTemplate(t);
    EXPECT_EQ(p.Convert(), t);
  }
}

TEST(HtmlProducer, ReplacementsAreNotScannedAgain) {
  Recorder r;
  // Both answers look like tags themselves. Three handler calls for three template tags show that
  // inserted text is not parsed; "c" has no answer and stays.
  r.answers = {{"a", "<#a>"}, {"b", "<#b"}};
  EXPECT_EQ(r.Run("<#a>|<#b>|<#c>"), "<#a>|<#b|<#c>");
  EXPECT_EQ(r.seen.size(), 3u);
}

TEST(HtmlProducer, HandlerMayChangeTheTemplateWhileConverting) {
  THtmlProducer p(nullptr);
  // The nested Convert runs through this same handler with the name "inner". The outer conversion
  // must go on with the text it started from, otherwise " b <#after> c" would be lost.
  p.OnHTMLTag = [&p](rtl::TObject*, const std::string& name, const std::string&, std::string& replacement) {
    if (name == "swap") {
      p.SetTemplate("<#inner>");  // a shorter template, converted on the spot
      replacement = "(" + p.Convert() + ")";
    } else {
      replacement = "[" + name + "]";
    }
  };
  p.SetTemplate("a <#swap> b <#after> c");
  EXPECT_EQ(p.Convert(), "a ([inner]) b [after] c");
  // The outer conversion does not put its own template back.
  EXPECT_EQ(p.Template(), "<#inner>");
}

TEST(HtmlProducer, EachConvertStartsAfresh) {
  Recorder r;
  r.answers = {{"n", "1"}};
  EXPECT_EQ(r.Run("<#n>"), "1");
  // Only the answer changes here, so the stored template has to be converted again rather than an
  // earlier result returned.
  r.answers = {{"n", "22"}};
  EXPECT_EQ(r.producer.Convert(), "22");
  r.producer.SetTemplate("");
  EXPECT_EQ(r.producer.Convert(), "");
}

TEST(HtmlProducer, ResultStreamHoldsTheConvertedBytes) {
  Recorder r;
  // The length is given because the value contains a zero byte; built from the literal alone, the
  // string would end after the first byte.
  const std::string value("\xE9\x00\xFF<&>", 6);
  r.answers = {{"v", value}};
  const std::string out = r.Run("<p><#v></p>");
  EXPECT_EQ(out, "<p>" + value + "</p>");

  rtl::TStream& s = r.producer.ConvertedHTMLAsStream();
  EXPECT_EQ(s.Position(), 0);
  // Checked before reading, so that ReadBuffer does not ask for more bytes than the stream holds.
  ASSERT_EQ(s.Size(), static_cast<int64_t>(out.size()));
  std::string bytes(out.size(), '\0');
  s.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(bytes, out);

  // The stream reads back as a template unchanged, every byte kept.
  THtmlProducer other(nullptr);
  other.ReadTemplateFromStream(r.producer.ConvertedHTMLAsStream());
  EXPECT_EQ(other.Template(), out);
}

TEST(HtmlProducer, StreamTemplateIsReadFromTheStart) {
  rtl::TMemoryStream m;
  const std::string text = "<#a>\r\nline two";
  m.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));  // position now at the end
  THtmlProducer p(nullptr);
  p.ReadTemplateFromStream(m);
  EXPECT_EQ(p.Template(), text);
}

class HtmlProducerFiles : public orvo_test::TempDirTest {};

TEST_F(HtmlProducerFiles, TemplateFileLinesEndInCRLF) {
  THtmlProducer p(nullptr);
  // The last line has no line end in the file, yet the template gains one: three lines give three
  // CRLF pairs.
  WriteBytes(Path("t.html"), "<html>\r\n<#body>\r\n</html>");
  p.ReadTemplateFromFile(Path("t.html"));
  EXPECT_EQ(p.Template(), "<html>\r\n<#body>\r\n</html>\r\n");

  // An empty file has no lines, so no CRLF is added either.
  WriteBytes(Path("empty.html"), "");
  p.ReadTemplateFromFile(Path("empty.html"));
  EXPECT_EQ(p.Template(), "");
}

TEST_F(HtmlProducerFiles, MissingTemplateFileKeepsTheTemplate) {
  THtmlProducer p(nullptr);
  p.SetTemplate("kept");
  // Opening the file has to fail before the stored template is replaced.
  EXPECT_THROW(p.ReadTemplateFromFile(Path("missing.html")), rtl::EInOutError);
  EXPECT_EQ(p.Template(), "kept");
}

TEST_F(HtmlProducerFiles, ConvertedTextIsWrittenAsItStands) {
  Recorder r;
  r.answers = {{"x", "X"}};
  r.Run("a<#x>b");
  r.producer.WriteConvertedHTMLToFile(Path("out.html"));
  EXPECT_EQ(ReadBytes(Path("out.html")), "aXb");  // no line end added

  // The old file has 24 bytes and the new text 3. Without truncation "h longer old contents" would
  // remain behind "aXb".
  WriteBytes(Path("old.html"), "much longer old contents");
  r.producer.WriteConvertedHTMLToFile(Path("old.html"));
  EXPECT_EQ(ReadBytes(Path("old.html")), "aXb");

  // Missing directories are not created on the way.
  EXPECT_THROW(r.producer.WriteConvertedHTMLToFile(Path("no/such/dir/out.html")), rtl::EInOutError);
}

TEST(CountWordsHTML, CountsWordsOutsideTags) {
  struct Case {
    std::string text;
    bool ignoreNumbers;
    bool inTagBefore;
    int32_t words;
    bool inTagAfter;
  };
  // The flag carries the state in and out. "old> three four " starts inside a tag, so "old" is
  // skipped up to the ">", two words are counted and the flag ends false.
  const std::vector<Case> cases = {
      {"<p>Hello world</p>", false, false, 2, false},
      {"one two <b", false, false, 2, true},
      {"abc 123 de ", true, false, 2, false},
      {"abc 123 de ", false, false, 3, false},
      {"a bc d ", false, false, 1, false},    // one-character words do not count
      {"last word", false, false, 1, false},  // a final word has no separator behind it
      {"old> three four ", false, true, 2, false},
      {"all inside", false, true, 0, true},
      {"Hello<br>you ", false, false, 2, false},  // the ">" ends the word before the tag
      {"x1 1x ", true, false, 1, false},
      {"", false, true, 0, true},
      {"", false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool inTag = c.inTagBefore;
    EXPECT_EQ(CountWordsHTML(c.text, c.ignoreNumbers, inTag), c.words);
    EXPECT_EQ(inTag, c.inTagAfter);
  }
}

TEST(CountWordsHTML, LineByLineEqualsWholeText) {
  bool inTag = false;
  // The first piece counts "first" and "line" and ends inside the tag. The second skips to the ">"
  // and counts "link", "text" and "end", giving 2 + 3 = 5. Both calls must share the same flag
  // variable.
  int32_t n = CountWordsHTML("first line <a href=", false, inTag);
  n += CountWordsHTML("\"x.html\">link text</a> end\r\n", false, inTag);
  EXPECT_EQ(n, 5);  // first, line, link, text, end
  EXPECT_FALSE(inTag);
  bool wholeInTag = false;
  EXPECT_EQ(CountWordsHTML("first line <a href=\"x.html\">link text</a> end\r\n", false, wholeInTag), n);
}

TEST(ExtractHTTPPath, HostAndDirectory) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dir/sub/page.html", "dir/sub/"},
      {"http://www.example.org/a/b/page.html", "www.example.org/a/b/"},
      {"HTTP://www.Example.org/A/", "www.Example.org/A/"},
      {"see http://a/b and http://c/d", "a/b and http://c/"},
      {"", ""},
      {"http://", ""},
      {"Http://", ""},
      {"http://host.org", "host.org/"},  // a host alone: its root directory
      {"page.html", ""},                 // a bare name has no directory part
      {"https://h/x/y", "https://h/x/"},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(ExtractHTTPPath(url), expected) << url;
}

TEST(URLCoding, EncodesTheReservedCharacters) {
  EXPECT_EQ(URLEncode("a b/c"), "a%20b%2Fc");
  EXPECT_EQ(URLEncode("%"), "%25");
  EXPECT_EQ(URLEncode("!*'();:@&=+$,/?%#[] "),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20");
  // Everything else is copied, control characters and high bytes included.
  const char kept[] = "az09-_.~<>\"\x01\x7F\xE9\xFF\x00";
  // sizeof also counts the literal's own terminator; subtracting one keeps the explicit zero byte
  // in the test.
  const std::string other(kept, sizeof kept - 1);
  EXPECT_EQ(URLEncode(other), other);
  EXPECT_EQ(URLEncode(""), "");
}

TEST(URLCoding, DecodesPercentSequences) {
  // A "%" without two hex digits behind it is copied. In "%%41" the first "%" is followed by "%4",
  // so it stays, and "%41" then becomes "A".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a%20b", "a b"},   {"100%", "100%"},       {"%4", "%4"},
      {"%zz%2", "%zz%2"}, {"%e9%E9", "\xE9\xE9"}, {"%00", std::string(1, '\0')},
      {"a+b", "a+b"},     {"%%41", "%A"},         {"%2541", "%41"},  // one pass: an encoded "%" stays a "%"
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(URLDecode(text), expected) << text;
}

TEST(URLCoding, DecodingAnEncodedTextGivesItBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // This holds because the encoder also escapes "%": "%41" becomes "%2541", which one decoding
  // pass turns back into "%41".
  EXPECT_EQ(URLDecode(URLEncode(all)), all);
  for (const std::string s : {"%41", "%2541", "50% off", "a%20b", "%%", "x=1&y=%7E"})
    EXPECT_EQ(URLDecode(URLEncode(s)), s) << s;
}

}  // namespace
