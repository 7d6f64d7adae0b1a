// HTML template filling and web text routines of the base library.
//
// THtmlProducer fills a template, typically an HTML page, whose placeholders
// are tags "<#name params>": Convert hands each tag to the application
// through OnHTMLTag and puts the application's replacement in its place.
// Templates and replacement texts are treated as plain text throughout: the
// producer never opens files, runs anything or scans a replacement again on
// the strength of what a template says; what a tag means is up to the
// handler alone.
//
// The free routines count words outside markup, take the directory part of
// an HTTP address and percent-encode and decode URL texts. Texts are 8-bit
// strings with positions counted from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl_classes.h"
#include "platform/rtl_streams.h"

namespace orvo {

// Sender is the producer; TagName the tag's name in lower case; Params the
// rest of the tag without leading and trailing blanks. Replacement arrives
// holding the complete tag text from "<#" to the closing ">", so a handler
// that leaves it alone keeps the tag in the output.
using TOnHTMLTagEvent = std::function<void(rtl::TObject* Sender, const std::string& TagName,
                                           const std::string& Params, std::string& Replacement)>;

class THtmlProducer : public rtl::TComponent {
  RTL_DECLARE_CLASS(THtmlProducer)
 public:
  explicit THtmlProducer(rtl::TComponent* AOwner);
  ~THtmlProducer() override;

  const std::string& Template() const noexcept { return FTemplate; }
  void SetTemplate(std::string_view Value);
  // The file's lines, each followed by CR LF (the last one too). A file that
  // cannot be read raises rtl::EInOutError and leaves the template unchanged.
  void ReadTemplateFromFile(std::string_view FileName);
  // The whole stream from position 0, one character per byte.
  void ReadTemplateFromStream(rtl::TStream& Stream);

  // Fills the template: every "<#" starts a tag that the first ">" closes (an
  // unclosed tag runs to the end of the template); the handler's replacement
  // takes the tag's place and is not scanned again. Tags do not nest. A "<"
  // without "#" behind it is ordinary text. The result is also kept as the
  // converted text.
  std::string Convert();
  // A stream holding the converted text of the last Convert, one byte per
  // character, at position 0. The producer owns it: it stays valid until the
  // next call or until the producer is destroyed, and the caller must not free it.
  rtl::TStream& ConvertedHTMLAsStream();
  // Creates or overwrites the file with the converted text as it stands (no
  // line end added). Failures raise rtl::EInOutError.
  void WriteConvertedHTMLToFile(std::string_view FileName);

  TOnHTMLTagEvent OnHTMLTag;

 private:
  std::string FTemplate;
  int32_t FScanPos = 0;
  std::string FConverted;
  std::unique_ptr<rtl::TMemoryStream> FResultStream;
};

// Number of words outside tags: a "<" opens a tag and a ">" closes it (the
// ">" then counts as a separator); outside tags a run of at least two
// characters counts when a separator of WordSeps follows it, with
// IgnoreNumbers only when it does not start with a digit. InTag carries the
// tag state in and out, so a document can be counted line by line; an empty
// Text gives 0 and leaves it unchanged.
int32_t CountWordsHTML(std::string_view Text, bool IgnoreNumbers, bool& InTag);

// Host and directory part of an address: everything up to and including the
// first "http://" (any case) is removed, then everything behind the last "/".
// When the remainder holds no "/", an address with that prefix is taken to be
// a host alone and gives the host followed by "/"; a text without the prefix
// (a bare file name) gives "". An empty remainder gives "".
std::string ExtractHTTPPath(std::string_view URL);

// Each of the characters ! * ' ( ) ; : @ & = + $ , / ? % # [ ] and the blank
// becomes "%" and two upper-case hexadecimal digits; every other byte is
// copied as it is.
std::string URLEncode(std::string_view Text);
// Every "%" followed by two hexadecimal digits (either case) becomes the byte
// of that code; everything else, also a "%" without two digits behind it and
// "+", is copied. One pass only, so URLDecode(URLEncode(s)) gives s back for
// every byte string s.
std::string URLDecode(std::string_view Text);

}  // namespace orvo
