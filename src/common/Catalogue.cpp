#include "common/Catalogue.h"

#include "common/TextEscape.h"

#include <simdjson.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr std::array<const char*, 5> kKeys = {"minmove", "pack", "board", "solvedBoard", "puzzle"};
} // namespace

namespace
{
// A plain recursive reader of the JSON grammar that stops at the first byte breaking it. It runs
// only after the fast parser has refused a text, to say where.
class JsonScanner
{
public:
    explicit JsonScanner(std::string_view text) : m_text(text) {}

    std::optional<JsonErrorPlace> Run()
    {
        SkipSpace();
        if (!Value(0))
            return m_error;
        SkipSpace();
        if (m_pos < m_text.size())
            Fail("more text after the end of the top-level value: " + Shown());
        return m_error;
    }

private:
    static constexpr int kMaxDepth = 1024;

    bool Fail(std::string what)
    {
        if (!m_error)
        {
            JsonErrorPlace place;
            place.offset = m_pos;
            for (size_t i = 0; i < m_pos && i < m_text.size(); ++i)
            {
                if (m_text[i] == '\n')
                {
                    ++place.line;
                    place.column = 1;
                }
                else
                    ++place.column;
            }
            place.what = std::move(what);
            m_error = std::move(place);
        }
        return false;
    }

    // The byte at the current place, as a reader can see it.
    std::string Shown() const
    {
        if (m_pos >= m_text.size())
            return "the text ends";
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        if (c >= 0x21 && c < 0x7F)
            return std::string("'") + static_cast<char>(c) + "'";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X", c);
        return buffer;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_pos;
    }

    bool Expect(char c, const char* where)
    {
        if (Peek() == c && !AtEnd())
        {
            ++m_pos;
            return true;
        }
        return Fail(std::string("expected '") + c + "' " + where + ", found " + Shown());
    }

    bool Value(int depth)
    {
        if (depth > kMaxDepth)
            return Fail("nested more than " + std::to_string(kMaxDepth) + " levels deep");
        if (AtEnd())
            return Fail("the text ends where a value should be");
        switch (Peek())
        {
        case '{':
            return Object(depth + 1);
        case '[':
            return Array(depth + 1);
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))
                return Number();
            return Fail("expected a value, found " + Shown());
        }
    }

    bool Word(std::string_view word)
    {
        for (char c : word)
        {
            if (Peek() != c || AtEnd())
                return Fail(std::string("expected '") + std::string(word) + "', found " + Shown());
            ++m_pos;
        }
        return true;
    }

    bool Digits()
    {
        if (AtEnd() || Peek() < '0' || Peek() > '9')
            return Fail("expected a digit, found " + Shown());
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++m_pos;
        return true;
    }

    bool Number()
    {
        if (Peek() == '-')
            ++m_pos;
        if (Peek() == '0' && !AtEnd())
        {
            ++m_pos;
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                return Fail("a number may not start with 0");
        }
        else if (!Digits())
            return false;
        if (Peek() == '.' && !AtEnd())
        {
            ++m_pos;
            if (!Digits())
                return false;
        }
        if ((Peek() == 'e' || Peek() == 'E') && !AtEnd())
        {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-')
                ++m_pos;
            if (!Digits())
                return false;
        }
        return true;
    }

    bool String()
    {
        ++m_pos; // the opening quote
        while (true)
        {
            if (AtEnd())
                return Fail("the text ends inside a string");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"')
            {
                ++m_pos;
                return true;
            }
            if (c < 0x20)
                return Fail("a control character (" + Shown() + ") inside a string");
            if (c == '\\')
            {
                ++m_pos;
                const char e = Peek();
                if (AtEnd())
                    return Fail("the text ends inside a string");
                if (e == 'u')
                {
                    ++m_pos;
                    for (int k = 0; k < 4; ++k, ++m_pos)
                        if (AtEnd() || !std::isxdigit(static_cast<unsigned char>(Peek())))
                            return Fail("expected four hex digits after \\u, found " + Shown());
                    continue;
                }
                if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos)
                    return Fail("unknown escape \\" + std::string(1, e) + " inside a string");
                ++m_pos;
                continue;
            }
            const size_t length = Utf8SequenceLength(m_text.substr(m_pos));
            if (length == 0)
                return Fail("not UTF-8 (" + Shown() + ") inside a string");
            m_pos += length;
        }
    }

    bool Array(int depth)
    {
        ++m_pos;
        SkipSpace();
        if (Peek() == ']' && !AtEnd())
        {
            ++m_pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (!Value(depth))
                return false;
            SkipSpace();
            if (Peek() == ']' && !AtEnd())
            {
                ++m_pos;
                return true;
            }
            if (!Expect(',', "or ']' after an array element"))
                return false;
        }
    }

    bool Object(int depth)
    {
        ++m_pos;
        SkipSpace();
        if (Peek() == '}' && !AtEnd())
        {
            ++m_pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (Peek() != '"' || AtEnd())
                return Fail("expected a key in quotes, found " + Shown());
            if (!String())
                return false;
            SkipSpace();
            if (!Expect(':', "after a key"))
                return false;
            SkipSpace();
            if (!Value(depth))
                return false;
            SkipSpace();
            if (Peek() == '}' && !AtEnd())
            {
                ++m_pos;
                return true;
            }
            if (!Expect(',', "or '}' after a member"))
                return false;
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
    std::optional<JsonErrorPlace> m_error;
};
} // namespace

namespace
{
// Puts one member's value into the record when the key is one of the five and the value has the
// key's type (a whole number within int range, or a text); `read` notes which keys were taken.
void TakeNumber(CatalogueRecord& record, std::array<bool, kKeys.size()>& read, std::string_view key,
                int64_t number)
{
    if (key != "minmove" && key != "pack" && key != "puzzle")
        return;
    if (number < INT32_MIN || number > INT32_MAX)
        return;
    const size_t k = key == "minmove" ? 0 : key == "pack" ? 1 : 4;
    (k == 0 ? record.minmove : k == 1 ? record.pack : record.puzzle) = static_cast<int>(number);
    read[k] = true;
}

void TakeText(CatalogueRecord& record, std::array<bool, kKeys.size()>& read, std::string_view key,
              std::string_view text)
{
    if (key != "board" && key != "solvedBoard")
        return;
    (key == "board" ? record.board : record.solvedBoard) = std::string(text);
    read[key == "board" ? 2 : 3] = true;
}

void NoteUnread(const std::array<bool, kKeys.size()>& read, std::vector<std::string>& bad)
{
    for (size_t k = 0; k < kKeys.size(); ++k)
        if (!read[k])
            bad.push_back(kKeys[k]);
}

// The catalogue as the tools write it: {"data":[...]} alone, every record an object whose values
// are whole numbers or texts of printable ASCII without escapes. Such a text is read in one pass
// straight into the records; the general JSON reader would first build a parsed copy of it about
// fifteen times its size. Anything outside that shape (other values, escapes, other bytes, a
// second top-level key, broken JSON) returns nothing and is left to the general reader, which
// then decides, so both give the same result for any text.
class PlainCatalogueReader
{
public:
    explicit PlainCatalogueReader(std::string_view text) : m_text(text) {}

    std::optional<CatalogueReadResult> Run()
    {
        CatalogueReadResult result;
        std::string_view key;
        if (!Take('{') || !Key(key) || key != "data" || !Take(':') || !Take('['))
            return std::nullopt;
        if (!Take(']'))
        {
            do
            {
                if (!Record(result))
                    return std::nullopt;
            } while (Take(','));
            if (!Take(']'))
                return std::nullopt;
        }
        if (!Take('}'))
            return std::nullopt;
        SkipSpace();
        if (m_pos != m_text.size())
            return std::nullopt;
        return result;
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    // The next byte after any white space, taken when it is `c`.
    bool Take(char c)
    {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c)
        {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool Peek(char c)
    {
        SkipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    // A text of printable ASCII without escapes, after any white space.
    bool Key(std::string_view& out)
    {
        if (!Take('"'))
            return false;
        const size_t begin = m_pos;
        while (m_pos < m_text.size())
        {
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"')
            {
                out = m_text.substr(begin, m_pos - begin);
                ++m_pos;
                return true;
            }
            if (c < 0x20 || c >= 0x7F || c == '\\')
                return false;
            ++m_pos;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*) with at most 18 digits, so it fits a 64-bit number; a fraction or an
    // exponent is not a whole number here.
    bool Number(int64_t& out)
    {
        SkipSpace();
        const bool negative = m_pos < m_text.size() && m_text[m_pos] == '-';
        if (negative)
            ++m_pos;
        const size_t begin = m_pos;
        int64_t value = 0;
        // Digits past the 18th are counted but not added up: the number is refused below, and
        // adding them would overflow.
        for (; m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; ++m_pos)
            if (m_pos - begin < 18)
                value = value * 10 + (m_text[m_pos] - '0');
        const size_t digits = m_pos - begin;
        if (digits == 0 || digits > 18 || (digits > 1 && m_text[begin] == '0'))
            return false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            return false;
        out = negative ? -value : value;
        return true;
    }

    bool Record(CatalogueReadResult& result)
    {
        if (!Take('{'))
            return false;
        CatalogueRecord& record = result.records.emplace_back();
        std::vector<std::string>& bad = result.badFields.emplace_back();
        std::array<bool, kKeys.size()> read{};
        if (!Take('}'))
        {
            do
            {
                std::string_view key;
                if (!Key(key) || !Take(':'))
                    return false;
                if (Peek('"'))
                {
                    std::string_view text;
                    if (!Key(text))
                        return false;
                    TakeText(record, read, key, text);
                }
                else
                {
                    int64_t number = 0;
                    if (!Number(number))
                        return false;
                    TakeNumber(record, read, key, number);
                }
            } while (Take(','));
            if (!Take('}'))
                return false;
        }
        NoteUnread(read, bad);
        return true;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};
} // namespace

std::string JsonErrorPlace::ToString() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(offset) + "): " + what;
}

std::optional<JsonErrorPlace> LocateJsonError(std::string_view text)
{
    return JsonScanner(text).Run();
}

namespace
{
// The empty text and the byte-order mark, which the JSON reader would refuse without saying so.
std::optional<CatalogueReadResult> RefusedAtOnce(std::string_view text)
{
    CatalogueReadResult result;
    if (text.empty())
    {
        result.failure = CatalogueReadResult::Failure::NotJson;
        result.error = "the text is empty";
        return result;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        // Editors add it without showing it; the JSON reader refuses it.
        result.failure = CatalogueReadResult::Failure::NotJson;
        result.error = "the text starts with a UTF-8 byte-order mark (bytes EF BB BF at byte 0); save it as "
                       "UTF-8 without one";
        return result;
    }
    return std::nullopt;
}
} // namespace

CatalogueReadResult ReadCatalogueGeneral(std::string_view text)
{
    if (std::optional<CatalogueReadResult> refused = RefusedAtOnce(text))
        return *std::move(refused);
    CatalogueReadResult result;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto code = parser.parse(text.data(), text.size()).get(root))
    {
        // The fast parser says only what went wrong; the plain scanner finds where.
        const std::optional<JsonErrorPlace> place = LocateJsonError(text);
        result.failure = CatalogueReadResult::Failure::NotJson;
        result.error = place ? place->ToString() : std::string(simdjson::error_message(code));
        return result;
    }
    simdjson::dom::array data;
    if (root["data"].get_array().get(data))
    {
        result.failure = CatalogueReadResult::Failure::NoDataArray;
        result.error = "no \"data\" array";
        return result;
    }
    result.records.reserve(data.size());
    result.badFields.reserve(data.size());
    for (simdjson::dom::element item : data)
    {
        CatalogueRecord& record = result.records.emplace_back();
        std::vector<std::string>& bad = result.badFields.emplace_back();
        simdjson::dom::object object;
        if (item.get_object().get(object))
        {
            bad.push_back("record");
            continue;
        }
        // Which of the five keys were read; a later good value of a repeated key still counts.
        std::array<bool, kKeys.size()> read{};
        for (const auto field : object)
        {
            int64_t number = 0;
            std::string_view textValue;
            if (!field.value.get_int64().get(number))
                TakeNumber(record, read, field.key, number);
            else if (!field.value.get_string().get(textValue))
                TakeText(record, read, field.key, textValue);
        }
        NoteUnread(read, bad);
    }
    return result;
}

CatalogueReadResult ReadCatalogue(std::string_view text)
{
    if (std::optional<CatalogueReadResult> refused = RefusedAtOnce(text))
        return *std::move(refused);
    if (std::optional<CatalogueReadResult> plain = PlainCatalogueReader(text).Run())
        return *std::move(plain);
    return ReadCatalogueGeneral(text);
}
