// Readers of the XML-like records: the next tag of a stream or a text file
// with its attribute text and content, and one attribute out of an
// attribute text. Both tag readers run one algorithm over a source of
// characters; they differ only in how they collect a content that the end of
// the input cuts off.
#include <string>

#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

namespace {

// A source of characters; Next returns false at the end of the input.
class TStreamSource {
 public:
  explicit TStreamSource(rtl::TStream& stream) : FStream(stream) {}
  bool Next(char& c) {
    uint8_t b = 0;
    if (FStream.Read(&b, 1) != 1) return false;
    c = static_cast<char>(b);
    return true;
  }

 private:
  rtl::TStream& FStream;
};

// The run-time library's text-file reading, testing the end of the file
// before each character.
class TTextFileSource {
 public:
  explicit TTextFileSource(rtl::TextFile& file) : FFile(file) {}
  bool Next(char& c) {
    if (rtl::Eof(FFile)) return false;
    rtl::Read(FFile, c);
    return true;
  }

 private:
  rtl::TextFile& FFile;
};

// How the content of an opening tag is collected.
enum TContentMode : uint8_t {
  cmWhole,     // up to the closing tag; at the end of the input, all that was read
  cmPiecewise  // in pieces ending at ">", keeping only completed pieces at the end of the input
};

int32_t LookUpTag(std::string_view name, std::span<const std::string_view> tagList) {
  if (tagList.empty()) return -1;
  const std::string lowered = rtl::LowerCase(name);
  const int32_t last = static_cast<int32_t>(tagList.size()) - 1;
  for (int32_t i = 0; i < last; ++i) {
    if (tagList[static_cast<std::size_t>(i)] == lowered) return i;
  }
  return last;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

template <class Source>
std::string ReadContent(Source& source, const std::string& closing, TContentMode mode) {
  std::string content;
  std::string piece;  // cmPiecewise: the text since the last ">"
  char c = 0;
  while (source.Next(c)) {
    if (mode == cmWhole) {
      content += c;
      // Checked after every character, so the first closing tag ends the content.
      if (content.size() >= closing.size() &&
          rtl::SameText(std::string_view(content).substr(content.size() - closing.size()), closing)) {
        content.resize(content.size() - closing.size());
        return content;
      }
    } else {
      piece += c;
      if (c != '>') continue;
      const std::size_t at = rtl::LowerCase(piece).find(closing);
      if (at != std::string::npos) {
        content.append(piece, 0, at);
        return content;
      }
      content += piece;
      piece.clear();
    }
  }
  return content;
}

template <class Source>
int32_t ReadNextTag(Source& source, std::span<const std::string_view> tagList, std::string& attributes,
                    std::string& content, TContentMode mode) {
  attributes.clear();
  content.clear();
  std::string tag;  // the tag text, ">" included when it was read
  for (;;) {
    char c = 0;
    bool opened = false;
    while (!opened && source.Next(c)) opened = c == '<';
    tag.clear();
    if (opened) {
      while (source.Next(c)) {
        tag += c;
        if (c == '>') break;
      }
    }
    if (tag.empty() || tag.front() != '!') break;  // comments and declarations are skipped
  }
  if (EndsWith(tag, "/>")) {
    const std::string_view body = std::string_view(tag).substr(0, tag.size() - 2);
    const std::size_t blank = body.find(' ');
    if (blank == std::string_view::npos) return LookUpTag(body, tagList);
    attributes = StripLTBlanks(body.substr(blank + 1));
    return LookUpTag(body.substr(0, blank), tagList);
  }
  // An opening or closing tag; one cut off by the end of the input is split
  // the same way and finds no content, as nothing is left to read.
  std::string_view body(tag);
  if (!body.empty() && body.back() == '>') body.remove_suffix(1);
  const std::size_t blank = body.find(' ');
  const std::string name = rtl::LowerCase(body.substr(0, blank));
  if (blank != std::string_view::npos) attributes = StripLTBlanks(body.substr(blank + 1));
  if (!name.empty() && name.front() != '/') content = ReadContent(source, "</" + name + ">", mode);
  return LookUpTag(name, tagList);
}

// One attribute of an attribute text from the 1-based position pos: status 0
// an attribute was read, 1 a quote inside a name, 2 a second "=" after "=",
// 3 an "=" inside an unquoted value, 4 nothing left. pos ends after the
// character that ended the attribute.
int32_t ParseXMLAttribList(std::string_view text, std::size_t& pos, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (pos > text.size()) return 4;
  enum TState { stName, stValueStart, stQuoted, stBare };
  TState state = stName;
  int32_t status = 0;
  bool ended = false;
  while (!ended && pos <= text.size()) {
    const char c = text[pos - 1];
    ++pos;
    switch (state) {
      case stName:
        if (c == '"') {
          status = 1;
          ended = true;
        } else if (c == '=') {
          state = stValueStart;
        } else {
          name += c;
        }
        break;
      case stValueStart:
        if (c == '"') {
          state = stQuoted;
        } else if (c == '=') {
          status = 2;
          ended = true;
        } else if (c != ' ') {
          value += c;
          state = stBare;
        }
        break;
      case stQuoted:
        if (c == '"')
          ended = true;
        else
          value += c;
        break;
      case stBare:
        if (c == ' ' || c == '"') {
          ended = true;
        } else if (c == '=') {
          status = 3;
          ended = true;
        } else {
          value += c;
        }
        break;
    }
  }
  name = StripLTBlanks(name);
  return status;
}

}  // namespace

int32_t ReadNextTagInStream(rtl::TStream& Stream, std::span<const std::string_view> TagList,
                            std::string& Attributes, std::string& Content) {
  TStreamSource source(Stream);
  return ReadNextTag(source, TagList, Attributes, Content, cmWhole);
}

int32_t ReadNextTagInStream(rtl::TStream& Stream, std::initializer_list<std::string_view> TagList,
                            std::string& Attributes, std::string& Content) {
  return ReadNextTagInStream(Stream, std::span<const std::string_view>(TagList.begin(), TagList.size()),
                             Attributes, Content);
}

int32_t ReadNextTagInTextFile(rtl::TextFile& F, std::span<const std::string_view> TagList,
                              std::string& Attributes, std::string& Content) {
  TTextFileSource source(F);
  return ReadNextTag(source, TagList, Attributes, Content, cmPiecewise);
}

int32_t ReadNextTagInTextFile(rtl::TextFile& F, std::initializer_list<std::string_view> TagList,
                              std::string& Attributes, std::string& Content) {
  return ReadNextTagInTextFile(F, std::span<const std::string_view>(TagList.begin(), TagList.size()),
                               Attributes, Content);
}

std::string ScanForXMLAttrib(std::string_view AttribText, std::string_view Name) {
  const std::string wanted = rtl::LowerCase(Name);
  std::size_t pos = 1;
  std::string name;
  std::string value;
  while (ParseXMLAttribList(AttribText, pos, name, value) == 0) {
    if (rtl::LowerCase(name) == wanted) return value;
  }
  return {};
}

}  // namespace orvo
