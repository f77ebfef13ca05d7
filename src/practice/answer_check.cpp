/*
 * Grades a typed answer against a bank word that may list slash-separated spellings. Both sides
 * are normalized, each spelling is aligned with the answer by an optimal string alignment table,
 * and the distance and the spelling's length decide the verdict.
 */
#include "practice/answer_check.h"

#include <algorithm>
#include <cctype>

namespace lintora::practice {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Optimal string alignment distance between a and b (edits: substitute, insert, delete, swap
// two neighbours), with the steps of one cheapest alignment.
struct Alignment {
    size_t distance = 0;
    std::vector<LetterStep> steps;
};

Alignment Align(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    // d[i][j] is the distance between the first i bytes of a and the first j of b.
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = j;
    // A swap needs two different letters, so "aa" against "aa" is never taken as one.
    const auto swapped = [&](size_t i, size_t j) {
        return i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
               a[i - 1] != a[i - 2];
    };
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Example: "form" against "from" gives d[3][3] = d[1][1] + 1 = 1 through the swapped
            // "or"/"ro", so the distance is 1, not 2.
            if (swapped(i, j)) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    Alignment out{d[n][m], {}};
    size_t i = n, j = m;
    // Walks back preferring a free match, then a swap, a substitution, an extra letter, a missing
    // one last; with j == 0, d[i][0] = i always matches the extra branch, so the last branch runs
    // only with j > 0.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[i - 1] == b[j - 1] && d[i][j] == d[i - 1][j - 1]) {
            out.steps.push_back({LetterStep::kSame, a.substr(i - 1, 1), b.substr(j - 1, 1)});
            --i, --j;
        } else if (swapped(i, j) && d[i][j] == d[i - 2][j - 2] + 1) {
            out.steps.push_back({LetterStep::kSwapped, a.substr(i - 2, 2), b.substr(j - 2, 2)});
            i -= 2, j -= 2;
        } else if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + 1) {
            out.steps.push_back({LetterStep::kWrong, a.substr(i - 1, 1), b.substr(j - 1, 1)});
            --i, --j;
        } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
            out.steps.push_back({LetterStep::kExtra, a.substr(i - 1, 1), ""});
            --i;
        } else {
            out.steps.push_back({LetterStep::kMissing, "", b.substr(j - 1, 1)});
            --j;
        }
    }
    std::reverse(out.steps.begin(), out.steps.end());
    return out;
}

}  // namespace

std::string NormalizeAnswer(std::string_view text) {
    std::string out;
    bool space = false;
    for (const char c : Trim(text)) {
        if (IsSpace(c)) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> AcceptedSpellings(std::string_view bank_word) {
    std::vector<std::string> spellings;
    size_t start = 0;
    // Using <= reads the piece after the last slash, even an empty one; then start passes the
    // size.
    while (start <= bank_word.size()) {
        const size_t slash = std::min(bank_word.find('/', start), bank_word.size());
        std::string spelling = NormalizeAnswer(bank_word.substr(start, slash - start));
        if (!spelling.empty() &&
            std::find(spellings.begin(), spellings.end(), spelling) == spellings.end()) {
            spellings.push_back(std::move(spelling));
        }
        start = slash + 1;
    }
    // When every piece is empty the whole text is used, so the list is never empty: "/" gives the
    // spelling "/".
    if (spellings.empty()) spellings.push_back(NormalizeAnswer(bank_word));
    return spellings;
}

AnswerCheck CheckAnswer(std::string_view typed, std::string_view bank_word) {
    AnswerCheck best;
    best.answer = NormalizeAnswer(typed);
    bool first = true;
    size_t best_distance = 0;
    for (const std::string& spelling : AcceptedSpellings(bank_word)) {
        Alignment a = Align(best.answer, spelling);
        AnswerVerdict verdict = AnswerVerdict::kWrong;
        if (a.distance == 0) {
            verdict = AnswerVerdict::kExact;
        } else if (a.distance == 1 && spelling.size() >= kSlipMinimumLetters) {
            verdict = AnswerVerdict::kSlip;
        }
        // The kindest reading wins: exact before slip before wrong, then the nearest spelling.
        if (!first && (verdict > best.verdict ||
                       (verdict == best.verdict && a.distance >= best_distance))) {
            continue;
        }
        // The first spelling is always kept; a later one replaces it only when strictly kinder or
        // strictly nearer, so ties keep the earlier spelling.
        first = false;
        best_distance = a.distance;
        best.verdict = verdict;
        best.spelling = spelling;
        best.steps = std::move(a.steps);
    }
    return best;
}

}  // namespace lintora::practice
