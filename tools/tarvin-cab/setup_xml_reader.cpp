// Reads only what _setup.xml's elements and attributes say: a small tag scanner, no DTDs, no
// external entities, nothing fetched.
#include <cstdint>
#include <optional>

#include "tools/tarvin-cab/setup_xml.h"

namespace cecab {

namespace {

// One open element on the stack. Only a characteristic's type is kept, because that is all that
// later lookups read.
struct Element {
  std::string tag;
  std::string type;  // the type attribute of a characteristic
};

// ASCII name characters only: any other byte ends a tag or attribute name right there.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Encodes one code point in one to four UTF-8 bytes, e.g. 0xE9 as C3 A9. Unescape passes only
// values it has already checked.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes the five predefined entities and numeric character references. Anything else after '&'
// is refused rather than kept as text.
std::string Unescape(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    // The entity runs to the next ';', so a value ending in "&amp" with no ';' after it is an
    // error.
    const size_t semi = raw.find(';', i);
    if (semi == std::string_view::npos) throw SetupXmlError("an '&' without ';' in an attribute");
    const std::string_view entity = raw.substr(i + 1, semi - i - 1);
    if (entity == "amp") {
      out += '&';
    } else if (entity == "lt") {
      out += '<';
    } else if (entity == "gt") {
      out += '>';
    } else if (entity == "quot") {
      out += '"';
    } else if (entity == "apos") {
      out += '\'';
    } else if (entity.size() >= 2 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      // At most eight digits keeps the value within 32 bits, either 99999999 or FFFFFFFF. "&#x;"
      // has no digits and is refused.
      if (digits.empty() || digits.size() > 8)
        throw SetupXmlError("a bad character reference &" + std::string(entity) + ";");
      uint32_t code = 0;
      for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        // Only a lowercase 'x' marks hex, so in "&#X41;" the 'X' is read as a bad digit.
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) throw SetupXmlError("a bad character reference &" + std::string(entity) + ";");
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      }
      // Zero, surrogate halves and values past U+10FFFF have no UTF-8 form here and are refused.
      if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        throw SetupXmlError("a bad character reference &" + std::string(entity) + ";");
      }
      AppendUtf8(out, code);
    } else {
      throw SetupXmlError("an unknown entity &" + std::string(entity) + ";");
    }
    // Resumes at the ';'; the loop's increment then steps past it.
    i = semi;
  }
  return out;
}

// Walks the text once, from one '<' to the next, and never reads the text between tags. Each start
// tag is handed to Enter as it is met, and stack_ holds the chain of open elements.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  SetupXmlSummary Run() {
    while (pos_ < text_.size()) {
      const size_t open = text_.find('<', pos_);
      if (open == std::string_view::npos) break;
      pos_ = open + 1;
      // "!--" has to be tried before "!", or every comment would be refused as a declaration.
      if (Starts("!--")) {
        Skip("-->", "a comment");
      } else if (Starts("?")) {
        Skip("?>", "a processing instruction");
      } else if (Starts("!")) {
        // Any other "<!", such as a DOCTYPE or a CDATA section, is refused, so no DTD or entity
        // definition is ever read.
        throw SetupXmlError("declarations are not allowed");
      } else if (Starts("/")) {
        ++pos_;
        const std::string tag = Name();
        SkipSpace();
        Expect('>');
        // A closing tag must match the innermost open element's name exactly.
        if (stack_.empty() || stack_.back().tag != tag) throw SetupXmlError("</" + tag + "> closes nothing open");
        if (IsRegistry(stack_.back())) --openRegistries_;
        stack_.pop_back();
      } else {
        Tag();
      }
    }
    // Once no '<' remains, any element still open or a missing root means the document is refused.
    if (!stack_.empty()) throw SetupXmlError("<" + stack_.back().tag + "> is never closed");
    if (!sawRoot_) throw SetupXmlError("no wap-provisioningdoc element");
    return std::move(summary_);
  }

 private:
  // substr stops at the end of the text, so a test that runs past it simply fails.
  bool Starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  void Skip(std::string_view end, const std::string& what) {
    const size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos) throw SetupXmlError(what + " is never closed");
    pos_ = at + end.size();
  }
  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  void Expect(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) {
      throw SetupXmlError(std::string("expected '") + c + "' at byte " + std::to_string(pos_));
    }
    ++pos_;
  }
  std::string Name() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    if (pos_ == start) throw SetupXmlError("expected a name at byte " + std::to_string(start));
    return std::string(text_.substr(start, pos_ - start));
  }

  // Reads one start tag. Only type, name and value are kept, and when one of them repeats the last
  // wins. Other attributes, such as translation, are decoded and then dropped.
  void Tag() {
    Element element{Name(), ""};
    std::optional<std::string> name, value;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size()) throw SetupXmlError("<" + element.tag + " is never closed");
      if (text_[pos_] == '>' || Starts("/>")) break;
      const std::string attribute = Name();
      SkipSpace();
      Expect('=');
      SkipSpace();
      // A value needs ' or " around it and ends at the next quote of the same kind.
      if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
        throw SetupXmlError("attribute " + attribute + " has no quoted value");
      }
      const char quote = text_[pos_++];
      const size_t end = text_.find(quote, pos_);
      if (end == std::string_view::npos) throw SetupXmlError("attribute " + attribute + " is never closed");
      const std::string_view raw = text_.substr(pos_, end - pos_);
      // A raw '<' in a value is refused, while '>' is allowed.
      if (raw.find('<') != std::string_view::npos) throw SetupXmlError("'<' inside attribute " + attribute);
      std::string decoded = Unescape(raw);
      pos_ = end + 1;
      if (attribute == "type") element.type = decoded;
      if (attribute == "name") name = decoded;
      if (attribute == "value") value = decoded;
    }
    // A self-closing element is entered but never pushed, so it needs no closing tag.
    const bool empty = Starts("/>");
    pos_ += empty ? 2 : 1;
    // Enter runs before the push, so the stack still ends at the new element's parent.
    Enter(element, name, value);
    if (!empty) {
      if (IsRegistry(element)) ++openRegistries_;
      stack_.push_back(std::move(element));
    }
  }

  // The characteristic `up` levels above the new element; nullptr at the top.
  const Element* Up(size_t up) const { return up <= stack_.size() && up > 0 ? &stack_[stack_.size() - up] : nullptr; }

  static bool IsRegistry(const Element& e) { return e.tag == "characteristic" && e.type == "Registry"; }

  // The name an Extract or a Shortcut takes from an enclosing characteristic.
  static const std::string& PathPart(const Element* e, const char* what) {
    // A missing level gives an empty name. The returned reference stays valid because the string
    // is static.
    static const std::string none;
    if (e == nullptr) return none;
    if (e->type.size() > kMaxSetupXmlPathBytes) {
      throw SetupXmlError(std::string("the ") + what + " is " + std::to_string(e->type.size()) +
                          " bytes long, longer than any device path");
    }
    return e->type;
  }

  void Enter(const Element& element, const std::optional<std::string>& name, const std::optional<std::string>& value) {
    // The element met with nothing open must be wap-provisioningdoc. sawRoot_ refuses a second
    // root after the first has closed.
    if (stack_.empty()) {
      if (element.tag != "wap-provisioningdoc" || sawRoot_)
        throw SetupXmlError("the root is not one wap-provisioningdoc");
      sawRoot_ = true;
      return;
    }
    // Never null here, since the stack is not empty.
    const Element* parent = Up(1);
    // A file's or shortcut's characteristic sits in its folder's.
    const Element* folder = Up(2);
    // For characteristics typed %InstallDir%, Tarvin.exe and Extract nested in that order, the
    // folder is "%InstallDir%" and the name "Tarvin.exe". A Source parm inside then fills in the
    // source.
    if (element.tag == "characteristic" && element.type == "Extract") {
      summary_.extracts.push_back(
          {PathPart(folder, "folder of an Extract"), PathPart(parent, "file name of an Extract"), "", {}});
    } else if (element.tag == "characteristic" && element.type == "Shortcut") {
      summary_.shortcuts.push_back(
          {PathPart(folder, "folder of a Shortcut"), PathPart(parent, "file name of a Shortcut"), ""});
    } else if (element.tag == "parm") {
      if (!name) throw SetupXmlError("a parm without a name");
      if (parent->type == "Install" && parent->tag == "characteristic") {
        summary_.installParms.emplace_back(*name, value.value_or(""));
      } else if (parent->type == "Extract" && !summary_.extracts.empty()) {
        if (*name == "Source") {
          summary_.extracts.back().source = value.value_or("");
        } else {
          summary_.extracts.back().flags.push_back(*name);
        }
      } else if (parent->type == "Shortcut" && !summary_.shortcuts.empty() && *name == "Source") {
        summary_.shortcuts.back().target = value.value_or("");
      } else if (openRegistries_ > 0) {
        ++summary_.registryValues;
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<Element> stack_;
  size_t openRegistries_ = 0;  // Registry characteristics among stack_, so that no parm walks it
  bool sawRoot_ = false;
  SetupXmlSummary summary_;
};

}  // namespace

// Returns the first Install parm with that name; later duplicates are never seen.
const std::string* SetupXmlSummary::Parm(std::string_view name) const {
  for (const auto& [key, value] : installParms) {
    if (key == name) return &value;
  }
  return nullptr;
}

SetupXmlSummary ReadSetupXml(std::string_view text) { return Scanner(text).Run(); }

}  // namespace cecab
