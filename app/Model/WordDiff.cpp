/*
 * Cuts two lines into tokens, finds a shortest token edit script between them and turns the
 * removed and inserted tokens into character ranges on each side. changes drives the whole path: a
 * size check, tokens for both lines, EditScript::mark with an edit bound taken from the lines'
 * lengths, ranges to merge the marked tokens, and a final similarity test on the changed
 * characters. Token lengths and ranges are counted in the character positions PatchCharacters
 * marks, which are UTF-16 units when the text is simple.
 */
#include "Model/WordDiff.hpp"

#include <unicode/uchar.h>

#include <vector>

#include "Model/PatchCharacters.hpp"

namespace {

enum class CharClass : char { Word, Space, Other };

// ASCII is classed by hand. Other code points go to ICU: letters and anything with a numeric type
// join words, and Unicode white space joins spaces.
CharClass classOf(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            return CharClass::Word;
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            return CharClass::Space;
        return CharClass::Other;
    }
    const auto point = UChar32(c);
    if (u_hasBinaryProperty(point, UCHAR_ALPHABETIC) ||
        u_getIntPropertyValue(point, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return CharClass::Word;
    if (u_isUWhiteSpace(point))
        return CharClass::Space;
    return CharClass::Other;
}

using Tokens = QList<WordDiff::Token>;

qsizetype totalCharacters(const Tokens& tokens) {
    qsizetype total = 0;
    for (const auto& t : tokens)
        total += t.characters;
    return total;
}

// Marks the removed tokens of `a` and the inserted tokens of `b` of one shortest edit script.
// Gives up (false) once the script needs more than `maxEdits` steps.
class EditScript {
  public:
    EditScript(const Tokens& a, const Tokens& b) : m_a(a), m_b(b) {}

    bool mark(std::vector<char>& markA, std::vector<char>& markB, qsizetype maxEdits) {
        markA.assign(m_a.size(), 0);
        markB.assign(m_b.size(), 0);
        // A shared head and tail are part of some shortest script; only the middle is searched.
        qsizetype head = 0;
        while (head < m_a.size() && head < m_b.size() && m_a[head].text == m_b[head].text)
            ++head;
        // The tail bound subtracts head so that no token is counted in both the shared head and
        // the shared tail.
        qsizetype tail = 0;
        while (tail < m_a.size() - head && tail < m_b.size() - head &&
               m_a[m_a.size() - 1 - tail].text == m_b[m_b.size() - 1 - tail].text)
            ++tail;
        m_offA = m_offB = head;
        m_n = m_a.size() - head - tail;
        m_m = m_b.size() - head - tail;
        // When one middle is empty, the other middle is all edits. For a = [x, y, x] and b = [x,
        // x], head is 1 and tail is 1, so only y is marked and one edit is counted.
        if (m_n == 0 || m_m == 0) {
            std::fill(markA.begin() + head, markA.begin() + head + m_n, 1);
            std::fill(markB.begin() + head, markB.begin() + head + m_m, 1);
            return m_n + m_m <= maxEdits;
        }
        const auto edits = search(maxEdits);
        if (!edits)
            return false;
        backtrack(*edits, markA, markB);
        return true;
    }

  private:
    bool same(qsizetype x, qsizetype y) const {
        return m_a[m_offA + x].text == m_b[m_offB + y].text;
    }

    // The furthest x on diagonal k after d edits, from the previous round's values.
    qsizetype at(qsizetype d, qsizetype k) const { return m_trace[d][(k + d) / 2]; }

    // Myers' greedy forward search; keeps each round's furthest points for the way back.
    std::optional<qsizetype> search(qsizetype maxEdits) {
        m_trace.clear();
        // No script needs more than n + m edits, so the search stops at whichever bound is
        // smaller.
        const qsizetype limit = std::min(maxEdits, m_n + m_m);
        for (qsizetype d = 0; d <= limit; ++d) {
            // Round d holds the furthest x for the d + 1 diagonals -d, -d+2, …, d, stored at index
            // (k + d) / 2.
            std::vector<qsizetype> round(d + 1);
            for (qsizetype k = -d; k <= d; k += 2) {
                qsizetype x;
                if (d == 0)
                    x = 0;
                else if (k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1)))
                    x = at(d - 1, k + 1);
                else
                    x = at(d - 1, k - 1) + 1;
                qsizetype y = x - k;
                // Equal tokens are followed diagonally at no cost.
                while (x < m_n && y < m_m && same(x, y)) {
                    ++x;
                    ++y;
                }
                round[(k + d) / 2] = x;
                // Reaching both ends on any diagonal finishes the search, and d is the script's
                // length.
                if (x >= m_n && y >= m_m) {
                    m_trace.push_back(std::move(round));
                    return d;
                }
            }
            m_trace.push_back(std::move(round));
        }
        return std::nullopt;
    }

    void backtrack(qsizetype edits, std::vector<char>& markA, std::vector<char>& markB) {
        // The end point (n, m) lies on diagonal n - m. Each round back repeats the forward choice
        // to learn which diagonal the path came from.
        qsizetype k = m_n - m_m;
        for (qsizetype d = edits; d > 0; --d) {
            const bool down = k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1));
            const qsizetype prevK = down ? k + 1 : k - 1;
            const qsizetype prevX = at(d - 1, prevK);
            // A down step inserted b's token at y = prevX - prevK; a right step deleted a's token
            // at prevX. Equal tokens between steps stay unmarked.
            if (down)
                markB[m_offB + prevX - prevK] = 1;  // inserted the new token at y = prevY
            else
                markA[m_offA + prevX] = 1;
            k = prevK;
        }
    }

    // These refer to the caller's token lists, so an EditScript must not outlive them.
    const Tokens& m_a;
    const Tokens& m_b;
    qsizetype m_offA = 0;
    qsizetype m_offB = 0;
    qsizetype m_n = 0;
    qsizetype m_m = 0;
    std::vector<std::vector<qsizetype>> m_trace;
};

qsizetype rangeTotal(const QList<TextRange>& ranges) {
    qsizetype total = 0;
    for (const auto& r : ranges)
        total += r.length();
    return total;
}

}  // namespace

QList<WordDiff::Token> WordDiff::tokens(QStringView text) {
    QList<Token> result;
    const bool simple = PatchCharacters::isSimple(text);
    const QList<qsizetype> starts = simple ? QList<qsizetype>() : PatchCharacters::starts(text);
    // starts has one more entry than there are characters, so startOf(count) is the end of the
    // text.
    const qsizetype count = simple ? text.size() : starts.size() - 1;
    auto startOf = [&](qsizetype i) { return simple ? i : starts[i]; };
    qsizetype i = 0;
    while (i < count) {
        const CharClass kind = classOf(PatchCharacters::codePointAt(text, startOf(i)));
        qsizetype j = i + 1;
        // Other characters stay one token each; word and space runs grow while the class repeats.
        // For example, "foo, bar" gives "foo", ",", " ", "bar".
        if (kind != CharClass::Other) {
            while (j < count && classOf(PatchCharacters::codePointAt(text, startOf(j))) == kind)
                ++j;
        }
        result.append(
            {text.mid(startOf(i), startOf(j) - startOf(i)), j - i, kind == CharClass::Space});
        i = j;
    }
    return result;
}

std::optional<WordDiff::Changes> WordDiff::changes(QStringView oldText, QStringView newText) {
    // More UTF-16 units than the limit can still be few enough characters.
    if ((oldText.size() > kMaxCharacters && PatchCharacters::count(oldText) > kMaxCharacters) ||
        (newText.size() > kMaxCharacters && PatchCharacters::count(newText) > kMaxCharacters))
        return std::nullopt;
    const Tokens a = tokens(oldText);
    const Tokens b = tokens(newText);
    const qsizetype lengths = totalCharacters(a) + totalCharacters(b);
    // Every edit changes at least one character, so a script this long cannot pass the test below.
    const auto maxEdits = qsizetype(0.6 * double(lengths));
    std::vector<char> markA;
    std::vector<char> markB;
    if (!EditScript(a, b).mark(markA, markB, maxEdits))
        return std::nullopt;
    Changes result{ranges(a, markA), ranges(b, markB)};
    const qsizetype total = rangeTotal(result.oldRanges) + rangeTotal(result.newRanges);
    // Equal lines mark nothing and give a total of 0, so they count as not similar. With 40
    // changed characters out of 60, 40 > 36, so the pair is rejected.
    if (total == 0 || double(total) > 0.6 * double(lengths))
        return std::nullopt;
    return result;
}

QList<TextRange> WordDiff::ranges(const QList<Token>& tokens, const std::vector<char>& marked) {
    QList<TextRange> result;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const qsizetype start = offset;
        offset += tokens[i].characters;
        if (!marked[i])
            continue;
        // A marked token right after the last range extends it. So does one separated from that
        // range by a single unmarked space token, which makes two changed words with an unchanged
        // space between them one range.
        const bool joinsLast = !result.isEmpty() && result.back().upper == start;
        const bool bridgesSpace = i >= 2 && !result.isEmpty() && !marked[i - 1] && marked[i - 2] &&
                                  tokens[i - 1].space &&
                                  result.back().upper == start - tokens[i - 1].characters;
        if (joinsLast || bridgesSpace)
            result.back().upper = offset;
        else
            result.append({start, offset});
    }
    return result;
}
