// Run-length coder, ASCII85 and Base64: the documented byte sequences, the
// RFC 4648 and ASCII85 standard vectors where the codecs follow them, and
// round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_dstruct.h"

using namespace orvo;

namespace {

// The source is rewound after writing because the encoders read from the current stream position,
// not from the start. The data passes through a byte count instead of a C string, so embedded zero
// bytes survive in both directions.
std::string Run(void (*encode)(rtl::TStream&, rtl::TStream&, bool), const std::string& data, bool lineBreaks) {
  rtl::TMemoryStream src, dst;
  src.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
  // Without the rewind the position would stand behind the last written byte and the encoder would
  // see an empty source.
  src.SetPosition(0);
  encode(src, dst, lineBreaks);
  return std::string(dst.Bytes().begin(), dst.Bytes().end());
}

// Status and output are kept together because a decoder can report a fault and still have written
// bytes: ASCII85 "9jq o^~>" gives -1 and "Man ".
struct Decoded {
  int32_t result;
  std::string bytes;
};

// Decoder overload of Run. The argument count tells it apart from the encoder form, since decoders
// take no line-break flag and return a status.
Decoded Run(int32_t (*decode)(rtl::TStream&, rtl::TStream&), const std::string& text) {
  rtl::TMemoryStream src, dst;
  src.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  src.SetPosition(0);
  const int32_t r = decode(src, dst);
  return {r, std::string(dst.Bytes().begin(), dst.Bytes().end())};
}

std::string A85(const std::string& data, bool lineBreaks = false) { return Run(EncodeASCII85, data, lineBreaks); }
Decoded UnA85(const std::string& text) { return Run(DecodeASCII85, text); }
std::string B64(const std::string& data, bool lineBreaks = false) { return Run(EncodeBase64, data, lineBreaks); }
Decoded UnB64(const std::string& text) { return Run(DecodeBase64, text); }

// Takes int values so that bytes above 127 can be listed without a cast, and builds by push_back
// so that a zero byte does not end the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Deterministic test data: a linear congruential byte sequence.
std::string Pattern(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (auto& c : s) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on every
    // platform for a given seed.
    seed = seed * 1103515245u + 12345u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

// The (i * 37 + 11) mod 256 bytes, whose MIME Base64 text comes from Python's
// base64.encodebytes.
std::string MimeSample() {
  std::string s;
  // The factor 37 is odd, so the 100 bytes are all different. They begin 11, 48, 85, which is 0B
  // 30 55 in hex and gives the first group "CzBV" below.
  for (int i = 0; i < 100; ++i) s.push_back(static_cast<char>((i * 37 + 11) % 256));
  return s;
}
// MIME lines hold 76 characters, which is 19 groups or 57 bytes. The remaining 43 bytes give 15
// groups on the second line, the last one padded with "==" for its single byte.
constexpr const char* kMimeLine1 = "CzBVep/E6Q4zWH2ix+wRNluApcrvFDleg6jN8hc8YYar0PUaP2SJrtP4HUJnjLHW+yBFao+02f4j";
constexpr const char* kMimeLine2 = "SG2St9wBJktwlbrfBClOc5i94gcsUXabwOUKL1R5nsPoDTJXfKHG6xA1Wg==";

}  // namespace

// ---------------------------------------------------------------- run-length coder

class RLCoder : public ::testing::Test {
 protected:
  // Encodes in chunks of at most BufLeng bytes, taking blocks out as they come.
  TBytes EncodeAll(const TBytes& data, int32_t bufLeng) {
    TRLEncoder c(nullptr);
    c.SetBufLeng(bufLeng);
    TBytes out, block;
    // Empty data skips the loop, so its whole code comes from Finish.
    for (size_t i = 0; i < data.size(); i += static_cast<size_t>(bufLeng)) {
      const TBytes chunk(data.begin() + static_cast<std::ptrdiff_t>(i),
                         data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), i + static_cast<size_t>(bufLeng))));
      // Encode returns true once at least one full block is held. Otherwise the bytes stay inside
      // the coder and the next chunk adds to them.
      if (!c.Encode(chunk, static_cast<int32_t>(chunk.size()))) continue;
      do {
        c.GetResult(block);
        // Copies bufLeng bytes and not block.size(), because GetResult enlarges a short array but
        // the caller's array may also be longer than a block.
        out.insert(out.end(), block.begin(), block.begin() + bufLeng);
      } while (c.Encode(chunk, 0));  // a count of 0 only reports
    }
    // Finish writes the run still pending and hands out the first part of the rest. That rest can
    // exceed one block, so FlushResult is repeated until it returns 0.
    int32_t n = c.Finish(block);
    while (n > 0) {
      out.insert(out.end(), block.begin(), block.begin() + n);
      n = c.FlushResult(block);
    }
    return out;
  }
  TBytes DecodeAll(const TBytes& code, int32_t bufLeng) {
    TRLEncoder c(nullptr);
    c.SetBufLeng(bufLeng);
    TBytes out, block;
    // Decoding goes byte by byte, yet one byte can release many: the last byte of the triple 165,
    // 255, 9 stands for 255 bytes. Hence the inner loop, which takes blocks until no full one is
    // left.
    for (const uint8_t b : code) {
      if (!c.Decode(b)) continue;
      do {
        c.GetResult(block);
        out.insert(out.end(), block.begin(), block.begin() + bufLeng);
      } while (c.Encode(TBytes{}, 0));
    }
    // No Finish here, as that belongs to encoding and would add a closing triple. FlushResult
    // alone hands out the decoded bytes that do not fill a block.
    for (int32_t n = c.FlushResult(block); n > 0; n = c.FlushResult(block))
      out.insert(out.end(), block.begin(), block.begin() + n);
    return out;
  }
};

TEST_F(RLCoder, DocumentedSequences) {
  struct Case {
    TBytes data;
    TBytes code;
  };
  // A triple is 165, count, value. In {7, 8, 8, 9} the 7 and the pair of 8s are written plainly,
  // while the last run becomes a triple even at length 1. The value 165 itself takes a triple at
  // length 1 too, since a plain 165 would read as the start of one. Empty data still yields a
  // triple, with count 0.
  const Case cases[] = {
      {{1, 1, 1, 1, 2}, {165, 4, 1, 165, 1, 2}},
      {{165}, {165, 1, 165}},
      {{}, {165, 0, 0}},
      {{7, 8, 8, 9}, {7, 8, 8, 165, 1, 9}},
      {{165, 165, 3}, {165, 2, 165, 165, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeAll(c.data, 256), c.code);
    EXPECT_EQ(DecodeAll(c.code, 256), c.data);
  }
}

TEST_F(RLCoder, LongRunIsWrittenAtOnce) {
  TRLEncoder c(nullptr);
  const TBytes run(300, 9);
  // The count is one byte, so a run is cut at 255. Of the 300 equal bytes, 255 leave as a triple
  // during Encode and 45 stay pending for Finish. The result is false because 3 bytes are far
  // below the default block of 256.
  EXPECT_FALSE(c.Encode(run, 300));
  TBytes block;
  EXPECT_EQ(c.FlushResult(block), 3);
  EXPECT_EQ(TBytes(block.begin(), block.begin() + 3), (TBytes{165, 255, 9}));
  EXPECT_EQ(c.Finish(block), 3);
  EXPECT_EQ(TBytes(block.begin(), block.begin() + 3), (TBytes{165, 45, 9}));
  EXPECT_EQ(c.FlushResult(block), 0);
}

TEST_F(RLCoder, GetResultBelowOneBlockKeepsTheBytes) {
  TRLEncoder c(nullptr);
  c.SetBufLeng(4);
  const TBytes data{1, 2, 3};
  EXPECT_FALSE(c.Encode(data, 3));  // 1, 2 written; run of 3 pending
  TBytes block{42};
  // Two bytes are held but a block needs four, so the caller's array must keep its 42 and the
  // coder its bytes.
  c.GetResult(block);
  EXPECT_EQ(block, TBytes{42});
  // Finish adds the triple 165, 1, 3 to the two held bytes. That makes five: four leave now and
  // the last one with FlushResult.
  EXPECT_EQ(c.Finish(block), 4);  // 1, 2, 165, 1 ...
  EXPECT_EQ(block, (TBytes{1, 2, 165, 1}));
  EXPECT_EQ(c.FlushResult(block), 1);
  EXPECT_EQ(block[0], 3);
}

TEST_F(RLCoder, BufLengAndCallerArrays) {
  TRLEncoder c(nullptr);
  EXPECT_EQ(c.BufLeng(), 256);
  // Lengths of zero or less are ignored and leave the previous value in force.
  c.SetBufLeng(0);
  EXPECT_EQ(c.BufLeng(), 256);
  c.SetBufLeng(-5);
  EXPECT_EQ(c.BufLeng(), 256);
  // A new length discards the bytes held.
  const TBytes data{1, 2, 3, 4};
  c.Encode(data, 4);
  c.SetBufLeng(2);
  TBytes block;
  EXPECT_EQ(c.FlushResult(block), 0);
  // The count is clamped to the array, and a short caller array is enlarged.
  c.Reset();
  // The count 1000 becomes 3. The bytes 5 and 6 are written and fill the block of two, while 7
  // waits as the pending run.
  EXPECT_TRUE(c.Encode(TBytes{5, 6, 7}, 1000));
  c.GetResult(block);
  EXPECT_EQ(block, (TBytes{5, 6}));
  // A negative count adds nothing. Had the three bytes been taken, a full block would be ready and
  // the result true.
  EXPECT_FALSE(c.Encode(TBytes{5, 6, 7}, -3));
}

TEST_F(RLCoder, EncodeOfMoreThanOneBlockDoesNotOverflow) {
  // One call with far more bytes than BufLeng, each 165 costing a triple.
  TBytes data(5000);
  // Odd places hold 165 and even places an even number, so no two neighbours are equal. The code
  // is 2500 single bytes plus 2500 triples, 10000 bytes from 5000.
  for (size_t i = 0; i < data.size(); ++i) data[i] = i % 2 ? 165 : static_cast<uint8_t>(i);
  TRLEncoder c(nullptr);
  c.SetBufLeng(1);
  EXPECT_TRUE(c.Encode(data, static_cast<int32_t>(data.size())));
  TBytes code, block;
  // The block length is 1, so block[0] is the whole block and a count of 0 asks whether another
  // byte is ready.
  while (c.Encode(TBytes{}, 0)) {
    c.GetResult(block);
    code.push_back(block[0]);
  }
  for (int32_t n = c.Finish(block); n > 0; n = c.FlushResult(block)) code.push_back(block[0]);
  EXPECT_EQ(DecodeAll(code, 84), data);
}

TEST_F(RLCoder, RoundTripsOfRunsRichIn165) {
  TBytes data;
  const std::string noise = Pattern(4000, 7);
  size_t k = 0;
  // The lengths lie around the limit of 255 for one count byte: 256 needs a second triple for one
  // byte, and 510 is exactly two full ones.
  for (const int runLen : {1, 2, 3, 254, 255, 256, 510, 1, 3, 255, 2, 256}) {
    // Each length is used once with 165 and once with a noise byte. The index k grows by 41 per
    // length, 492 in all, and so stays inside the 4000 noise bytes.
    for (const uint8_t value : {uint8_t{165}, static_cast<uint8_t>(noise[k++])}) data.insert(data.end(), static_cast<size_t>(runLen), value);
    for (int i = 0; i < 40; ++i, ++k) data.push_back(k % 3 == 0 ? 165 : static_cast<uint8_t>(noise[k]));
  }
  // With length 1 a triple is spread over three blocks, so the coder has to keep its state between
  // them.
  for (const int32_t bufLeng : {1, 84, 85, 256}) {
    SCOPED_TRACE(bufLeng);
    const TBytes code = EncodeAll(data, bufLeng);
    EXPECT_EQ(code, EncodeAll(data, 256));  // the block length never changes the code
    EXPECT_EQ(DecodeAll(code, bufLeng), data);
  }
}

TEST_F(RLCoder, IsAComponent) {
  rtl::TComponent owner(nullptr);
  // Creation through the class reference passes the owner along, and the count of 1 shows that the
  // new object was entered there.
  rtl::TComponent* c = rtl::CreateComponent(TRLEncoder::StaticClass(), &owner);
  EXPECT_EQ(c->ClassName(), "TRLEncoder");
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// ---------------------------------------------------------------- ASCII85

TEST(Ascii85, EncodingVectors) {
  struct Case {
    std::string data;
    std::string text;
  };
  // Four bytes form one big-endian number written as five base-85 digits, each offset by "!". "Man
  // " is 1298230816 with digits 24, 73, 80, 78, 61. A last group of n bytes gives n + 1 digits:
  // "A" is 65, so digits 0 and 65, or "!b". "z" replaces a full zero group but not a partial one.
  const Case cases[] = {
      {"", "~>"},
      {"Man ", "9jqo^~>"},                                  // standard
      {"Man is distinguished", "9jqo^BlbD-BleB1DJ+*+F(f,q~>"},  // standard (Python a85encode)
      {Bytes({255, 255, 255, 255}), "s8W-!~>"},
      {std::string(4, '\0'), "z~>"},
      {Bytes({0, 0, 0, 0, 255, 255, 255, 255, 'a', 'b', 'c', 'd'}), "zs8W-!@:E_W~>"},
      // All-zero partial groups agree with the standard.
      {std::string(1, '\0'), "!!~>"},
      {std::string(2, '\0'), "!!!~>"},
      {std::string(3, '\0'), "!!!!~>"},
      // Other partial groups are the digits of their own value.
      {"A", "!b~>"},
      {Bytes({1, 2, 3}), "!*-'~>"},
  };
  for (const Case& c : cases) EXPECT_EQ(A85(c.data), c.text) << c.text;
}

TEST(Ascii85, LineBreaksAfterTwelveDigitGroups) {
  const std::string data(48, 'x');
  const std::string plain = A85(data);
  // 48 bytes are 12 groups of five digits, plus the two characters of the end mark.
  ASSERT_EQ(plain.size(), 62u);
  // The break follows the twelfth group at once, even when nothing but the end mark comes after
  // it.
  EXPECT_EQ(A85(data, true), plain.substr(0, 60) + "\r\n~>");
  // "z" groups are not counted.
  const std::string withZeros = std::string(4, '\0') + data;
  const std::string expected = std::string(1, 'z').append(plain, 0, 60).append("\r\n~>");
  EXPECT_EQ(A85(withZeros, true), expected);
  EXPECT_EQ(A85(std::string(52, 'x'), true).substr(60, 2), "\r\n");
}

TEST(Ascii85, DecodingVectorsAndStatus) {
  struct Case {
    std::string text;
    // 0 means no fault, -1 a character passed over or a group above 32 bits, and -2 a "z" inside a
    // group. Decoding goes on after a fault, so bytes are expected in those cases too.
    int32_t result;
    std::string bytes;
  };
  // In the partial group "Bla" the digits 33, 75, 64 make 244864, or 3BC80 in hex. Three digits
  // give two bytes, the low ones BC and 80. A group of one digit gives no byte, which is why "!~>"
  // decodes to nothing.
  const Case cases[] = {
      {"9jqo^BlbD-BleB1DJ+*+F(f,q~>", 0, "Man is distinguished"},
      {"9jqo^\r\nBl\nbD-BleB1DJ+*+F(f,q~>", 0, "Man is distinguished"},  // line ends anywhere
      {"zs8W-!~>", 0, std::string(4, '\0') + Bytes({255, 255, 255, 255})},
      {"9jqo^", 0, "Man "},           // the source end ends decoding
      {"9jqo^Bla~>", 0, "Man " + Bytes({0xBC, 0x80})},  // a standard partial group
      {"<~9jqo^~>", 0, ""},           // "<" is a group of one, then the end mark
      {"!~>", 0, ""},
      {"9jq o^~>", -1, "Man "},       // the blank is passed over
      {"s8W-\"~>", -1, std::string(4, '\0')},  // 2^32: low 32 bits
      {"9jzqo^~>", -2, "Man "},       // "z" inside a group
      {"9jzqo^ 9jqo^~>", -1, "Man Man "},  // the last fault decides
      {"9jqo^ 9jzqo^~>", -2, "Man Man "},
      {"~>9jqo^", 0, ""},
  };
  for (const Case& c : cases) {
    const Decoded d = UnA85(c.text);
    EXPECT_EQ(d.result, c.result) << c.text;
    EXPECT_EQ(d.bytes, c.bytes) << c.text;
  }
}

TEST(Ascii85, RoundTrips) {
  // Lengths 0 to 200 cover the four possible sizes of the last group many times over.
  for (size_t n = 0; n <= 200; ++n) {
    std::string data = Pattern(n, static_cast<uint32_t>(n));
    // Leading zeros bring "z" into the text. From 31 bytes on there are 24 of them, or six "z"
    // groups; a length of 8 gets a single zero byte and therefore no "z".
    for (size_t i = 0; i + 8 <= n && i < 24; ++i) data[i] = '\0';  // zero runs
    for (const bool lb : {false, true}) {
      const Decoded d = UnA85(A85(data, lb));
      EXPECT_EQ(d.result, 0) << n;
      EXPECT_EQ(d.bytes, data) << n;
    }
  }
}

// ---------------------------------------------------------------- Base64

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [data, text] : cases) {
    EXPECT_EQ(B64(data), text);
    const Decoded d = UnB64(text);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.bytes, data);
  }
  // With line breaks on, a last line that is not full is closed as well, while empty data writes
  // no line at all.
  EXPECT_EQ(B64("f", true), "Zg==\r\n");
  EXPECT_EQ(B64("", true), "");
}

TEST(Base64, SixtyCharacterLines) {
  const std::string data = Pattern(46, 3);
  const std::string lines = B64(data, true);
  // 45 bytes fill the 60 characters of a line. The 46th needs a padded group of four on a second
  // line, and both lines end in two characters of line break.
  ASSERT_EQ(lines.size(), 60u + 2 + 4 + 2);
  EXPECT_EQ(lines.substr(60, 2), "\r\n");
  EXPECT_EQ(lines.substr(64, 4), "==\r\n");
  // A line that is exactly full gets one break and no empty line after it.
  EXPECT_EQ(B64(data.substr(0, 45), true).size(), 62u);
  EXPECT_EQ(B64(data.substr(0, 45), false).size(), 60u);
}

TEST(Base64, MimeTextsDecode) {
  const std::string sample = MimeSample();
  EXPECT_EQ(B64(sample), std::string(kMimeLine1) + kMimeLine2);
  for (const char* eol : {"\n", "\r\n"}) {
    // The 76-character lines are longer than the 60 the encoder writes, so the decoder must not
    // depend on its own line length. Line ends, also the final one, do not count as faults.
    const Decoded d = UnB64(std::string(kMimeLine1) + eol + kMimeLine2 + eol);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.bytes, sample);
  }
}

TEST(Base64, DecodingDecisions) {
  struct Case {
    std::string text;
    int32_t result;
    std::string bytes;
  };
  // In "ab=c" the values 26 and 27 give the bits 01101001, which is "i"; the character after the
  // "=" does not matter. A lone last character carries 6 bits, too few for a byte. In the faulty
  // texts the good group "Zm9v" is lost too, because output is written by the block and not by the
  // group.
  const Case cases[] = {
      {"Zg==Zg==", 0, "ff"},     // "=" groups mid-text
      {"ab=c", 0, "i"},          // third "=": one byte
      {"Zh==", 0, "f"},          // non-zero fill bits are ignored
      {"Zm9vYg", 0, "foob"},     // short last group read as padded
      {"Zm9vYmE", 0, "fooba"},
      {"Zm9vY", -1, ""},         // a lone last character
      {"Zm9v Zg==", -1, ""},     // a blank
      {"Zm9v\tZg==", -1, ""},    // a tab
      {"Zm9-", -1, ""},          // inside "+".."z" but not in the alphabet
      {"=m9v", -1, ""},          // "=" in place 1
      {"Z=9v", -1, ""},          // "=" in place 2
      {"Zm9vZ~==", -1, ""},      // above "z"
  };
  for (const Case& c : cases) {
    const Decoded d = UnB64(c.text);
    EXPECT_EQ(d.result, c.result) << c.text;
    EXPECT_EQ(d.bytes, c.bytes) << c.text;
  }
}

TEST(Base64, BadGroupKeepsEarlierBlocks) {
  const std::string data = Pattern(120, 11);
  std::string text = B64(data);
  ASSERT_EQ(text.size(), 160u);
  text[99] = '-';  // character 100 lies in the second block of 88
  const Decoded d = UnB64(text);
  EXPECT_EQ(d.result, -1);
  // The first 88 characters are 22 groups, or 66 bytes, and were written before the fault was met.
  // The valid groups between character 89 and the fault are dropped with their block.
  EXPECT_EQ(d.bytes, data.substr(0, 66));
}

TEST(Base64, RoundTrips) {
  for (size_t n = 0; n <= 200; ++n) {
    std::string data = Pattern(n, static_cast<uint32_t>(n) + 99);
    // Up to 12 leading zero bytes encode as "A", whose value is 0, so a zero value must not be
    // taken for padding or for the end.
    for (size_t i = 0; i + 8 <= n && i < 12; ++i) data[i] = '\0';
    for (const bool lb : {false, true}) {
      const Decoded d = UnB64(B64(data, lb));
      EXPECT_EQ(d.result, 0) << n;
      EXPECT_EQ(d.bytes, data) << n;
    }
  }
}

TEST(Codecs, WritingContinuesAtTheDestinationPosition) {
  rtl::TMemoryStream src, dst;
  src.WriteBuffer("xxfoo", 5);
  // Reading starts behind "xx" and writing behind "AB". The codec rewinds neither stream, so the
  // caller has to set both positions.
  src.SetPosition(2);
  dst.WriteBuffer("AB", 2);
  EncodeBase64(src, dst, false);
  EXPECT_EQ(std::string(dst.Bytes().begin(), dst.Bytes().end()), "ABZm9v");
}
