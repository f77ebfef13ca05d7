/*
 * Turns a query text into a WordQuery in two passes. Tokenize splits the text into words,
 * bracketed field names, quoted strings, integers and the symbols * and =. Parser then walks that
 * token list with a single cursor: each Expect call either consumes one token or returns an
 * InvalidArgument naming what was wanted and what was found. ParseWordQuery calls the Expect
 * methods in the fixed order of the accepted shapes, so a query passes only if that sequence
 * consumes every token. The result is built in a local and copied out only on success, so a
 * failing parse leaves *query untouched.
 */
#include "wordbank/word_query.h"

#include <charconv>
#include <vector>

#include "wordbank/word_table.h"

namespace lintora::wordbank {
namespace {

// kWord covers keywords and table names alike; the parser tells them apart only by where they
// appear.
enum class TokenKind { kWord, kField, kString, kNumber, kSymbol };

struct Token {
    TokenKind kind;
    std::string text;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Bytes 0x80 and above count as word characters, so a UTF-8 encoded name stays inside one word
// token; below that only ASCII letters, digits and underscore qualify.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only ASCII A-Z and passes every other byte, UTF-8 sequences included, through unchanged,
// which is all keyword matching needs.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Appends to *tokens and stops at the first character no rule accepts; on error, tokens already
// appended stay in the vector.
Status Tokenize(std::string_view text, std::vector<Token>* tokens) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '[') {
            // A field name runs to the first ']' with no escape, so it cannot contain ']'; the
            // brackets are dropped and the inside is kept verbatim, blanks included.
            const size_t close = text.find(']', i + 1);
            if (close == std::string_view::npos) {
                return Status::InvalidArgument("query: unterminated field name");
            }
            tokens->push_back({TokenKind::kField, std::string(text.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else if (c == '\'') {
            // Worked example: the text 'it''s' yields the string token it's, with the quotes
            // removed and the doubled quote collapsed.
            std::string value;
            size_t k = i + 1;
            for (;; ++k) {
                if (k >= text.size()) return Status::InvalidArgument("query: unterminated string");
                if (text[k] == '\'') {
                    if (k + 1 < text.size() && text[k + 1] == '\'') {  // '' stands for '
                        value.push_back('\'');
                        ++k;
                        continue;
                    }
                    break;
                }
                value.push_back(text[k]);
            }
            tokens->push_back({TokenKind::kString, value});
            // k rests on the closing quote, so scanning resumes just after it.
            i = k + 1;
        } else if (IsDigit(c) || (c == '-' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            // A '-' starts a number only when a digit follows, so '-12' is one token while a lone
            // '-' is rejected. Digits are taken greedily and this rule runs before the word rule,
            // so '12ab' splits into the number 12 and the word ab.
            size_t k = i + 1;
            while (k < text.size() && IsDigit(text[k])) ++k;
            tokens->push_back({TokenKind::kNumber, std::string(text.substr(i, k - i))});
            i = k;
        } else if (IsWordChar(c)) {
            size_t k = i;
            while (k < text.size() && IsWordChar(text[k])) ++k;
            tokens->push_back({TokenKind::kWord, std::string(text.substr(i, k - i))});
            i = k;
        } else if (c == '*' || c == '=') {
            tokens->push_back({TokenKind::kSymbol, std::string(1, c)});
            ++i;
        } else {
            return Status::InvalidArgument(std::string("query: unexpected character '") + c + "'");
        }
    }
    return Status::Ok();
}

// Walks the token list; every Expect* reports what was missing.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return pos_ >= tokens_.size(); }

    // Matches by lowering the token, so the keyword argument must be passed in lower case; a field
    // or string token never matches, even when its text equals the keyword.
    bool PeekKeyword(std::string_view keyword) const {
        return !AtEnd() && tokens_[pos_].kind == TokenKind::kWord &&
               Lower(tokens_[pos_].text) == keyword;
    }

    Status ExpectKeyword(std::string_view keyword) {
        if (!PeekKeyword(keyword)) return Expected(std::string("'") + std::string(keyword) + "'");
        ++pos_;
        return Status::Ok();
    }

    Status ExpectSymbol(std::string_view symbol) {
        if (AtEnd() || tokens_[pos_].kind != TokenKind::kSymbol || tokens_[pos_].text != symbol) {
            return Expected(std::string("'") + std::string(symbol) + "'");
        }
        ++pos_;
        return Status::Ok();
    }

    // Field names match byte for byte, so '[序号 ]' with a blank is not the serial field.
    Status ExpectField(std::string_view field) {
        if (AtEnd() || tokens_[pos_].kind != TokenKind::kField || tokens_[pos_].text != field) {
            return Expected("[" + std::string(field) + "]");
        }
        ++pos_;
        return Status::Ok();
    }

    // Any word token is accepted as the table name, keywords included; whether the name is known
    // is left to the caller.
    Status ExpectName(std::string* name) {
        if (AtEnd() || tokens_[pos_].kind != TokenKind::kWord) return Expected("a table name");
        *name = tokens_[pos_++].text;
        return Status::Ok();
    }

    // from_chars must consume the whole token and fit int64_t. Tokenizing already allows only an
    // optional '-' and digits, so the failure left is overflow, e.g. 99999999999999999999. pos_
    // does not advance on failure.
    Status ExpectNumber(int64_t* value) {
        if (AtEnd() || tokens_[pos_].kind != TokenKind::kNumber) return Expected("a number");
        const std::string& t = tokens_[pos_].text;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *value);
        if (ec != std::errc() || end != t.data() + t.size()) {
            return Status::InvalidArgument("query: number out of range: " + t);
        }
        ++pos_;
        return Status::Ok();
    }

    Status ExpectString(std::string* value) {
        if (AtEnd() || tokens_[pos_].kind != TokenKind::kString) return Expected("a quoted text");
        *value = tokens_[pos_++].text;
        return Status::Ok();
    }

private:
    // Example: after 'select *', a token T where 'from' belongs gives "query: expected 'from' but
    // found 'T'"; past the last token it says "the end". String tokens show their unquoted text.
    Status Expected(const std::string& what) const {
        const std::string found = AtEnd() ? "the end" : "'" + tokens_[pos_].text + "'";
        return Status::InvalidArgument("query: expected " + what + " but found " + found);
    }

    std::vector<Token> tokens_;
    // Index of the next unconsumed token; it only ever increases.
    size_t pos_ = 0;
};


}  // namespace

// Trace for "SELECT * FROM T WHERE [序号] BETWEEN 1 AND 20 ORDER BY [序号]": the keywords match
// despite case and the range becomes {1, 20}. No second 'and' follows, so flag stays empty, and
// the final field leaves the parser at the end.
Status ParseWordQuery(std::string_view text, WordQuery* query) {
    std::vector<Token> tokens;
    LINTORA_RETURN_IF_ERROR(Tokenize(text, &tokens));
    Parser p(std::move(tokens));
    WordQuery q;
    LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("select"));
    LINTORA_RETURN_IF_ERROR(p.ExpectSymbol("*"));
    LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("from"));
    LINTORA_RETURN_IF_ERROR(p.ExpectName(&q.table));
    // The where clause is optional, but once 'where' is seen the whole serial range must follow.
    if (p.PeekKeyword("where")) {
        LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("where"));
        LINTORA_RETURN_IF_ERROR(p.ExpectField(kFieldSerial));
        LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("between"));
        WordQuery::Range range;
        LINTORA_RETURN_IF_ERROR(p.ExpectNumber(&range.start));
        LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("and"));
        LINTORA_RETURN_IF_ERROR(p.ExpectNumber(&range.end));
        q.range = range;
        // An 'and' here can only start the flag test, because the range's own 'and' has already
        // been consumed.
        if (p.PeekKeyword("and")) {
            LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("and"));
            LINTORA_RETURN_IF_ERROR(p.ExpectField(kFieldFlag));
            LINTORA_RETURN_IF_ERROR(p.ExpectSymbol("="));
            std::string flag;
            LINTORA_RETURN_IF_ERROR(p.ExpectString(&flag));
            q.flag = flag;
        }
    }
    // 'order by [序号]' is required in every shape, even without a where clause.
    LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("order"));
    LINTORA_RETURN_IF_ERROR(p.ExpectKeyword("by"));
    LINTORA_RETURN_IF_ERROR(p.ExpectField(kFieldSerial));
    // Anything after the order clause, even a stray '*', fails the whole parse.
    if (!p.AtEnd()) return Status::InvalidArgument("query: unexpected text after 'order by'");
    *query = std::move(q);
    return Status::Ok();
}

}  // namespace lintora::wordbank
