/*
 * Turns object text into a TOTObject tree with a recursive-descent parser that looks one token
 * ahead. The scanner (Next, ScanString, ScanNumber, ScanBinary) keeps a single current token in
 * FTok, stamped with the line it starts on; the grammar methods inspect FTok and call Next to move
 * past it. ParseObject reads a header, then properties and nested objects up to "end", and
 * ParseValue reads each value form, recursing for lists and collections. Depth is checked against
 * kMaxObjectTextDepth for every object, value and collection item, and every error is an
 * EParserError that starts with a line number.
 */
#include "platform/vcl/ObjectTextParser.h"

#include <cmath>
#include <cstdlib>

namespace qx::detail {

namespace {

enum class TTok { End, Ident, Integer, Float, String, Symbol };

// Text holds an identifier, the decoded string, or a symbol's single character; Line is where the
// token starts.
struct TToken {
  TTok Kind = TTok::End;
  String Text;  // Ident, String; the symbol character
  int64_t Int = 0;
  double Float = 0;
  int Line = 1;
};

bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// Callers pass only characters that IsHex accepts. The OR with 0x20 lower-cases A–F, so 'C' (0x43)
// becomes 'c' and gives 12.
int HexValue(char16_t c) { return IsDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10; }

class TParser {
 public:
  // The first token is scanned here, so FTok is ready for ParseTop. FText is a reference, so the
  // text must outlive the parser.
  explicit TParser(const String& text) : FText(text) { Next(); }

  std::unique_ptr<TOTObject> ParseTop() {
    auto obj = ParseObject(0);
    // Any token after the top object's "end" is an error.
    if (FTok.Kind != TTok::End) Error(u"End of file expected");
    return obj;
  }

 private:
  [[noreturn]] void Error(const String& message) const {
    throw EParserError(u"Line " + IntToStr(FTok.Line) + u": " + message);
  }
  [[noreturn]] void ErrorAt(int line, const String& message) const {
    throw EParserError(u"Line " + IntToStr(line) + u": " + message);
  }

  // --- scanner

  char16_t Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : u'\0'; }
  bool AtEof() const { return FPos >= FText.size(); }

  // LF, CR and CRLF each count as one line. A byte-order mark is treated as a blank wherever it
  // appears.
  void SkipBlanks() {
    while (!AtEof()) {
      char16_t c = FText[FPos];
      if (c == u'\n') {
        ++FLine;
        ++FPos;
      } else if (c == u'\r') {
        ++FLine;
        ++FPos;
        if (Peek() == u'\n') ++FPos;
      } else if (c == u' ' || c == u'\t' || c == u'\f' || c == u'\v' || c == 0xFEFF) {
        ++FPos;
      } else {
        break;
      }
    }
  }

  void Next() {
    SkipBlanks();
    FTok = TToken();
    FTok.Line = FLine;
    if (AtEof()) return;
    char16_t c = FText[FPos];
    if (IsAlpha(c)) {
      size_t start = FPos;
      while (IsAlpha(Peek()) || IsDigit(Peek()) || (Peek() == u'.' && IsAlpha(Peek(1)))) ++FPos;
      FTok.Kind = TTok::Ident;
      FTok.Text = FText.substr(start, FPos - start);
      return;
    }
    if (c == u'\'' || c == u'#') {
      ScanString();
      return;
    }
    // A sign starts a number only when a digit or '$' follows it. A lone '-' becomes a symbol,
    // which ParseValue accepts only in front of INF.
    if (IsDigit(c) || c == u'$' || ((c == u'-' || c == u'+') && (IsDigit(Peek(1)) || Peek(1) == u'$'))) {
      ScanNumber();
      return;
    }
    FTok.Kind = TTok::Symbol;
    // Any other character becomes a one-character symbol; the grammar decides whether it is
    // allowed.
    FTok.Text = String(1, c);
    ++FPos;
  }

  // Adjacent quoted parts and #codes with no blanks between them form one token: 'It''s'#13#10'ok'
  // gives It's, CR, LF, ok. A quoted part cannot cross a line end.
  void ScanString() {
    String s;
    for (;;) {
      char16_t c = Peek();
      if (c == u'\'') {
        ++FPos;
        for (;;) {
          if (AtEof() || Peek() == u'\n' || Peek() == u'\r') Error(u"Unterminated string");
          char16_t d = FText[FPos++];
          if (d == u'\'') {
            if (Peek() == u'\'') {
              s += u'\'';
              ++FPos;
              continue;
            }
            break;
          }
          s += d;
        }
      } else if (c == u'#') {
        ++FPos;
        uint32_t code = 0;
        bool any = false;
        if (Peek() == u'$') {
          ++FPos;
          while (IsHex(Peek())) {
            code = code * 16 + uint32_t(HexValue(FText[FPos++]));
            any = true;
            // The check runs after each digit, so #65536 fails; characters beyond 0xFFFF need two
            // codes.
            if (code > 0xFFFF) Error(u"Invalid character code");
          }
        } else {
          while (IsDigit(Peek())) {
            code = code * 10 + uint32_t(FText[FPos++] - u'0');
            any = true;
            if (code > 0xFFFF) Error(u"Invalid character code");
          }
        }
        if (!any) Error(u"Character code expected");
        s += char16_t(code);
      } else {
        break;
      }
    }
    FTok.Kind = TTok::String;
    FTok.Text = std::move(s);
  }

  void ScanNumber() {
    size_t start = FPos;
    bool negative = false;
    if (Peek() == u'-' || Peek() == u'+') negative = FText[FPos++] == u'-';
    if (Peek() == u'$') {
      ++FPos;
      uint64_t v = 0;
      int digits = 0;
      while (IsHex(Peek())) {
        v = v * 16 + uint64_t(HexValue(FText[FPos++]));
        // At most 16 hex digits are read, which fills 64 bits. The value is then taken as a
        // two's-complement bit pattern, so -$1 gives -1.
        if (++digits > 16) Error(u"Number too large");
      }
      if (!digits) Error(u"Hexadecimal digit expected");
      FTok.Kind = TTok::Integer;
      FTok.Int = negative ? int64_t(0 - v) : int64_t(v);
      return;
    }
    while (IsDigit(Peek())) ++FPos;
    bool isFloat = false;
    // A dot counts only when a digit follows it, so "1." scans as the integer 1 followed by a '.'
    // symbol.
    if (Peek() == u'.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++FPos;
      while (IsDigit(Peek())) ++FPos;
    }
    if ((Peek() == u'e' || Peek() == u'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == u'+' || Peek(1) == u'-') && IsDigit(Peek(2))))) {
      isFloat = true;
      // This skips the 'e' together with the sign or the first exponent digit.
      FPos += 2;
      while (IsDigit(Peek())) ++FPos;
    }
    // The text is taken before any suffix is consumed, so strtod never sees the suffix.
    std::string ascii = ToUtf8(FText.substr(start, FPos - start));
    // Classic type suffixes of floats (single, currency, date) are accepted and ignored.
    if (isFloat && (Peek() == u's' || Peek() == u'c' || Peek() == u'd') && !IsAlpha(Peek(1)) && !IsDigit(Peek(1)))
      ++FPos;
    if (isFloat) {
      FTok.Kind = TTok::Float;
      FTok.Float = std::strtod(ascii.c_str(), nullptr);
      return;
    }
    int64_t v = 0;
    // The sign is part of the text, so -9223372036854775808 still fits; anything outside int64 is
    // an error.
    if (!TryStrToInt64(FromUtf8(ascii), v)) Error(u"Number too large");
    FTok.Kind = TTok::Integer;
    FTok.Int = v;
  }

  // Raw hex digits of a {binary} block; the current token is "{".
  std::vector<uint8_t> ScanBinary() {
    std::vector<uint8_t> bytes;
    int pending = -1;
    for (;;) {
      SkipBlanks();
      if (AtEof()) Error(u"'}' expected");
      char16_t c = FText[FPos++];
      if (c == u'}') break;
      if (!IsHex(c)) ErrorAt(FLine, u"Invalid binary value");
      if (pending < 0) {
        pending = HexValue(c);
      } else {
        bytes.push_back(uint8_t(pending * 16 + HexValue(c)));
        pending = -1;
      }
    }
    if (pending >= 0) ErrorAt(FLine, u"Invalid binary value");
    Next();
    return bytes;
  }

  // --- grammar

  bool IsSymbol(char16_t c) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == c; }
  bool IsKeyword(const char16_t* word) const { return FTok.Kind == TTok::Ident && SameText(FTok.Text, word); }
  void ExpectSymbol(char16_t c) {
    if (!IsSymbol(c)) Error(u"'" + String(1, c) + u"' expected");
    Next();
  }
  String ExpectIdent() {
    if (FTok.Kind != TTok::Ident) Error(u"Identifier expected");
    String s = FTok.Text;
    Next();
    return s;
  }
  void Enter(int depth) const {
    if (depth > kMaxObjectTextDepth) Error(u"Nesting too deep");
  }

  std::unique_ptr<TOTObject> ParseObject(int depth) {
    Enter(depth);
    auto obj = std::make_unique<TOTObject>();
    obj->Line = FTok.Line;
    if (IsKeyword(u"object"))
      obj->Kind = TOTObject::Object;
    else if (IsKeyword(u"inherited"))
      obj->Kind = TOTObject::Inherited;
    else if (IsKeyword(u"inline"))
      obj->Kind = TOTObject::Inline;
    else
      Error(u"'object' expected");
    Next();
    String first = ExpectIdent();
    // Without a colon the single identifier is the class name, and Name stays empty.
    if (IsSymbol(u':')) {
      Next();
      obj->Name = first;
      obj->ClassName = ExpectIdent();
    } else {
      obj->ClassName = first;
    }
    if (!IsValidIdent(obj->ClassName)) Error(u"Class name expected");
    // The bracketed index is checked for syntax and then thrown away.
    if (IsSymbol(u'[')) {  // the index of an inherited object; not used
      Next();
      if (FTok.Kind != TTok::Integer) Error(u"Integer expected");
      Next();
      ExpectSymbol(u']');
    }
    for (;;) {
      if (IsKeyword(u"end")) {
        Next();
        return obj;
      }
      if (IsKeyword(u"object") || IsKeyword(u"inherited") || IsKeyword(u"inline")) {
        obj->Children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (FTok.Kind == TTok::End) Error(u"'end' expected");
      obj->Properties.push_back(ParseProperty(depth));
    }
  }

  TOTProperty ParseProperty(int depth) {
    TOTProperty prop;
    prop.Line = FTok.Line;
    if (FTok.Kind != TTok::Ident) Error(u"Property name expected");
    prop.Name = ExpectIdent();
    ExpectSymbol(u'=');
    // The value is parsed one level deeper than the property's object.
    prop.Value = ParseValue(depth + 1);
    return prop;
  }

  TOTValue ParseValue(int depth) {
    Enter(depth);
    TOTValue v;
    v.Line = FTok.Line;
    switch (FTok.Kind) {
      case TTok::Integer:
        v.Kind = TOTValue::vInteger;
        v.Int = FTok.Int;
        Next();
        return v;
      case TTok::Float:
        v.Kind = TOTValue::vFloat;
        v.Float = FTok.Float;
        Next();
        return v;
      case TTok::String:
        v.Kind = TOTValue::vString;
        v.Text = FTok.Text;
        Next();
        // '+' joins strings only: 'ab' + 'cd' gives abcd, and anything other than a string after
        // '+' is an error.
        while (IsSymbol(u'+')) {
          Next();
          if (FTok.Kind != TTok::String) Error(u"String expected");
          v.Text += FTok.Text;
          Next();
        }
        return v;
      case TTok::Ident:
        v.Kind = TOTValue::vIdent;
        v.Text = FTok.Text;
        Next();
        return v;
      // Error never returns, so there is no fall-through into the Symbol case.
      case TTok::End:
        Error(u"Value expected");
      case TTok::Symbol:
        break;
    }
    char16_t c = FTok.Text[0];
    // Only -INF can reach this point, since a '-' followed by a digit or '$' is scanned as a
    // number. INF and NaN without a sign arrive as identifiers.
    if (c == u'-') {  // -INF
      Next();
      if (FTok.Kind != TTok::Ident || !SameText(FTok.Text, u"INF")) Error(u"Value expected");
      v.Kind = TOTValue::vFloat;
      v.Float = -HUGE_VAL;
      Next();
      return v;
    }
    // "[]" is allowed; items are identifiers separated by commas, and a trailing comma fails in
    // ExpectIdent.
    if (c == u'[') {
      v.Kind = TOTValue::vSet;
      Next();
      if (!IsSymbol(u']')) {
        for (;;) {
          v.SetItems.push_back(ExpectIdent());
          if (IsSymbol(u']')) break;
          ExpectSymbol(u',');
        }
      }
      Next();
      return v;
    }
    // List values are written one after another with no separators.
    if (c == u'(') {
      v.Kind = TOTValue::vList;
      Next();
      while (!IsSymbol(u')')) {
        if (FTok.Kind == TTok::End) Error(u"')' expected");
        v.Items.push_back(ParseValue(depth + 1));
      }
      Next();
      return v;
    }
    // Items are written "item ... end" between '<' and '>'; each item may carry a bracketed index,
    // which is checked and thrown away.
    if (c == u'<') {
      v.Kind = TOTValue::vCollection;
      Next();
      while (!IsSymbol(u'>')) {
        Enter(depth + 1);
        TOTItem item;
        item.Line = FTok.Line;
        if (!IsKeyword(u"item")) Error(u"'item' expected");
        Next();
        if (IsSymbol(u'[')) {
          Next();
          if (FTok.Kind != TTok::Integer) Error(u"Integer expected");
          Next();
          ExpectSymbol(u']');
        }
        while (!IsKeyword(u"end")) {
          if (FTok.Kind == TTok::End) Error(u"'end' expected");
          item.Properties.push_back(ParseProperty(depth + 1));
        }
        Next();
        v.CollectionItems.push_back(std::move(item));
      }
      Next();
      return v;
    }
    if (c == u'{') {
      v.Kind = TOTValue::vBinary;
      v.Bytes = ScanBinary();
      return v;
    }
    Error(u"Value expected");
  }

  const String& FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FTok;
};

}  // namespace

// The temporary parser lives only for this call, so the reference to `text` stays valid.
std::unique_ptr<TOTObject> ParseObjectText(const String& text) { return TParser(text).ParseTop(); }

}  // namespace qx::detail
