// THtmlProducer and the web text routines.
#include "base/Orvo_htmlsupport.h"

#include <algorithm>

#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(THtmlProducer, rtl::TComponent)

THtmlProducer::THtmlProducer(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

THtmlProducer::~THtmlProducer() = default;

void THtmlProducer::SetTemplate(std::string_view Value) { FTemplate.assign(Value); }

void THtmlProducer::ReadTemplateFromFile(std::string_view FileName) {
  rtl::TextFile F;
  rtl::AssignFile(F, FileName);
  rtl::Reset(F);
  // Built aside, so that a read failure half-way leaves the template as it was.
  std::string text;
  std::string line;
  while (!rtl::Eof(F)) {
    rtl::ReadLn(F, line);
    text += line;
    text += "\r\n";
  }
  rtl::CloseFile(F);
  FTemplate = std::move(text);
}

void THtmlProducer::ReadTemplateFromStream(rtl::TStream& Stream) {
  Stream.SetPosition(0);
  // Templates are 8-bit text, as every string of the library: one character
  // per byte, so that a template file read through a file stream, or the
  // stream of ConvertedHTMLAsStream, arrives unchanged.
  FTemplate = StreamAsByteString(Stream);
}

std::string THtmlProducer::Convert() {
  // The handler may set a new template, or convert again, while this runs:
  // the scan works on its own copy and builds its own result.
  const std::string t = FTemplate;
  const int32_t len = static_cast<int32_t>(t.size());
  // 1-based access to the template.
  auto at = [&t](int32_t pos) { return t[static_cast<size_t>(pos - 1)]; };

  std::string out;
  int32_t pos = 0;
  FConverted.clear();
  FScanPos = 0;
  while (pos < len) {
    FScanPos = ++pos;
    const char c = at(pos);
    if (c != '<' || pos == len || at(pos + 1) != '#') {
      out += c;
      continue;
    }
    const int32_t s = pos;
    int32_t e = s;
    while (e <= len && at(e) != '>') ++e;
    if (e > len) e = len;  // not closed: the tag runs to the end of the template

    int32_t b = s;
    while (b < e && at(b) != ' ') ++b;  // first blank among s..e-1, else e

    const std::string tagText = t.substr(static_cast<size_t>(s - 1), static_cast<size_t>(e - s + 1));
    const std::string tagName = b - 1 >= s + 2
                                    ? rtl::LowerCase(std::string_view(t).substr(
                                          static_cast<size_t>(s + 1), static_cast<size_t>(b - s - 2)))
                                    : std::string();
    const std::string params = b < e ? StripLTBlanks(std::string_view(t).substr(
                                           static_cast<size_t>(b), static_cast<size_t>(e - b - 1)))
                                     : std::string();

    std::string replacement = tagText;
    if (OnHTMLTag) OnHTMLTag(this, tagName, params, replacement);
    out += replacement;
    FScanPos = pos = e;
  }
  FConverted = out;
  return out;
}

rtl::TStream& THtmlProducer::ConvertedHTMLAsStream() {
  FResultStream.reset();
  auto stream = std::make_unique<rtl::TMemoryStream>();
  // In pieces, as a stream moves at most 2^31 - 1 bytes per call.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t done = 0; done < FConverted.size(); done += kPiece) {
    const size_t n = std::min(kPiece, FConverted.size() - done);
    stream->WriteBuffer(FConverted.data() + done, static_cast<int32_t>(n));
  }
  stream->SetPosition(0);
  FResultStream = std::move(stream);
  return *FResultStream;
}

void THtmlProducer::WriteConvertedHTMLToFile(std::string_view FileName) {
  rtl::TextFile F;
  rtl::AssignFile(F, FileName);
  rtl::Rewrite(F);
  rtl::Write(F, FConverted);
  rtl::Flush(F);
  rtl::CloseFile(F);
}

int32_t CountWordsHTML(std::string_view Text, bool IgnoreNumbers, bool& InTag) {
  int32_t count = 0;
  int32_t run = 0;
  char first = 0;
  for (const char c : Text) {
    if (c == '<') InTag = true;
    if (c == '>') InTag = false;
    if (InTag) continue;
    if (WordSeps.Contains(c)) {
      if (run >= 2 && !(IgnoreNumbers && IsDigit(first))) ++count;
      run = 0;
    } else {
      if (run == 0) first = c;
      ++run;
    }
  }
  return count;
}

std::string ExtractHTTPPath(std::string_view URL) {
  std::string result(URL);
  const std::string lower = rtl::LowerCase(URL);
  constexpr std::string_view scheme = "http://";
  const size_t at = lower.find(scheme);
  const bool hadScheme = at != std::string::npos;
  if (hadScheme) result.erase(0, at + scheme.size());
  const size_t slash = result.rfind('/');
  if (slash != std::string::npos) {
    result.erase(slash + 1);
  } else if (hadScheme && !result.empty()) {
    result += '/';  // a host alone: its root directory
  } else {
    result.clear();  // a bare name has no directory part
  }
  return result;
}

namespace {

constexpr std::string_view kUpperHex = "0123456789ABCDEF";
constexpr std::string_view kEncodedChars = "!*'();:@&=+$,/?%#[] ";
static_assert(kEncodedChars.size() == 20);

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string URLEncode(std::string_view Text) {
  std::string result;
  result.reserve(Text.size());
  for (const char c : Text) {
    if (kEncodedChars.find(c) == std::string_view::npos) {
      result += c;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    result += '%';
    result += kUpperHex[u >> 4];
    result += kUpperHex[u & 15u];
  }
  return result;
}

std::string URLDecode(std::string_view Text) {
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '%' && i + 2 < Text.size()) {
      const int hi = HexValue(Text[i + 1]);
      const int lo = HexValue(Text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        result += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    result += Text[i];
  }
  return result;
}

}  // namespace orvo
