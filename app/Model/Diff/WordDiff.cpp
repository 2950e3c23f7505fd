#include "Model/Diff/WordDiff.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "Model/Diff/PatchCharacters.hpp"

namespace {

enum class CharClass : char { Word, Space, Other };

constexpr std::array<CharClass, 128> asciiClasses() {
    std::array<CharClass, 128> table{};
    for (int c = 0; c < 128; ++c) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        table[c] = word ? CharClass::Word : space ? CharClass::Space : CharClass::Other;
    }
    return table;
}

constexpr std::array<CharClass, 128> kAsciiClasses = asciiClasses();

CharClass classOfOther(char32_t c) {
    const auto point = UChar32(c);
    if (u_hasBinaryProperty(point, UCHAR_ALPHABETIC) ||
        u_getIntPropertyValue(point, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return CharClass::Word;
    if (u_isUWhiteSpace(point))
        return CharClass::Space;
    return CharClass::Other;
}

inline CharClass classOf(char32_t c) {
    return c < 0x80 ? kAsciiClasses[c] : classOfOther(c);
}

using Tokens = QList<WordDiff::Token>;

// FNV-1a over the UTF-16 units: tokens are short, and an inline loop beats a library call.
size_t tokenHash(QStringView text) {
    quint64 hash = 14695981039346656037ULL;
    for (QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return size_t(hash);
}

qsizetype totalCharacters(const Tokens& tokens) {
    qsizetype total = 0;
    for (const auto& t : tokens)
        total += t.characters;
    return total;
}

bool sameToken(const WordDiff::Token& a, const WordDiff::Token& b) {
    return a.hash == b.hash && a.text == b.text;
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
        while (head < m_a.size() && head < m_b.size() && sameToken(m_a[head], m_b[head]))
            ++head;
        qsizetype tail = 0;
        while (tail < m_a.size() - head && tail < m_b.size() - head &&
               sameToken(m_a[m_a.size() - 1 - tail], m_b[m_b.size() - 1 - tail]))
            ++tail;
        m_offA = m_offB = head;
        m_n = m_a.size() - head - tail;
        m_m = m_b.size() - head - tail;
        // Every token of the longer middle beyond the shorter one's length is an edit.
        if (std::abs(m_n - m_m) > maxEdits)
            return false;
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
        return sameToken(m_a[m_offA + x], m_b[m_offB + y]);
    }

    // Round d keeps the furthest x of the diagonals -d, -d+2, ..., d, one after another in one
    // buffer shared by every comparison of this thread.
    static qsizetype slot(qsizetype d, qsizetype k) { return d * (d + 1) / 2 + (k + d) / 2; }
    qsizetype at(qsizetype d, qsizetype k) const { return trace()[slot(d, k)]; }
    static std::vector<qsizetype>& trace() {
        thread_local std::vector<qsizetype> buffer;
        return buffer;
    }

    // Myers' greedy forward search; keeps each round's furthest points for the way back.
    std::optional<qsizetype> search(qsizetype maxEdits) {
        std::vector<qsizetype>& v = trace();
        const qsizetype limit = std::min(maxEdits, m_n + m_m);
        for (qsizetype d = 0; d <= limit; ++d) {
            v.resize(slot(d, d) + 1);
            for (qsizetype k = -d; k <= d; k += 2) {
                qsizetype x;
                if (d == 0)
                    x = 0;
                else if (k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1)))
                    x = at(d - 1, k + 1);
                else
                    x = at(d - 1, k - 1) + 1;
                qsizetype y = x - k;
                while (x < m_n && y < m_m && same(x, y)) {
                    ++x;
                    ++y;
                }
                v[slot(d, k)] = x;
                if (x >= m_n && y >= m_m)
                    return d;
            }
        }
        return std::nullopt;
    }

    void backtrack(qsizetype edits, std::vector<char>& markA, std::vector<char>& markB) const {
        qsizetype k = m_n - m_m;
        for (qsizetype d = edits; d > 0; --d) {
            const bool down = k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1));
            const qsizetype prevK = down ? k + 1 : k - 1;
            const qsizetype prevX = at(d - 1, prevK);
            if (down)
                markB[m_offB + prevX - prevK] = 1;  // inserted the new token at y = prevY
            else
                markA[m_offA + prevX] = 1;
            k = prevK;
        }
    }

    const Tokens& m_a;
    const Tokens& m_b;
    qsizetype m_offA = 0;
    qsizetype m_offB = 0;
    qsizetype m_n = 0;
    qsizetype m_m = 0;
};

// The most characters two lines can keep in common, by buckets of token hashes: each bucket's
// smaller side. Never below the bound by tokens below.
qsizetype sharedAtMost(const WordDiff::Tokenized& a, const WordDiff::Tokenized& b) {
    qsizetype shared = 0;
    for (size_t i = 0; i < a.buckets.size(); ++i)
        shared += std::min(a.buckets[i], b.buckets[i]);
    return shared;
}

// The most characters two lines can keep in common: the tokens they share, counted as often as the
// rarer side has them. Tokens whose hashes collide count as shared, which only loosens the bound.
const QList<WordDiff::Tokenized::Kind>& bagOf(const WordDiff::Tokenized& line) {
    if (line.bag)
        return *line.bag;
    QList<WordDiff::Tokenized::Kind> bag;
    bag.reserve(line.tokens.size());
    for (const WordDiff::Token& token : line.tokens)
        bag.append({token.hash, token.characters, 1});
    std::sort(bag.begin(), bag.end(), [](const auto& x, const auto& y) { return x.hash < y.hash; });
    qsizetype kept = 0;
    for (const auto& kind : bag) {
        if (kept > 0 && bag[kept - 1].hash == kind.hash)
            ++bag[kept - 1].count;
        else
            bag[kept++] = kind;
    }
    bag.resize(kept);
    return *(line.bag = std::move(bag));
}

qsizetype sharedTokensAtMost(const WordDiff::Tokenized& first, const WordDiff::Tokenized& second) {
    const auto& a = bagOf(first);
    const auto& b = bagOf(second);
    qsizetype shared = 0;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].hash < b[j].hash) {
            ++i;
        } else if (b[j].hash < a[i].hash) {
            ++j;
        } else {
            shared += std::min(a[i].count, b[j].count) * std::min(a[i].characters, b[j].characters);
            ++i;
            ++j;
        }
    }
    return shared;
}

qsizetype rangeTotal(const QList<TextRange>& ranges) {
    qsizetype total = 0;
    for (const auto& r : ranges)
        total += r.length();
    return total;
}

}  // namespace

QList<WordDiff::Token> WordDiff::tokens(QStringView text) {
    QList<Token> result;
    result.reserve(text.size() / 2 + 1);
    auto add = [&](qsizetype from, qsizetype to, qsizetype characters, CharClass kind) {
        const QStringView token = text.mid(from, to - from);
        result.append({token, characters, kind == CharClass::Space, tokenHash(token)});
    };
    if (PatchCharacters::isSimple(text)) {
        // One character per unit: the common case, without a table of starts.
        const char16_t* units = text.utf16();
        qsizetype i = 0;
        while (i < text.size()) {
            const CharClass kind = classOf(units[i]);
            qsizetype j = i + 1;
            if (kind != CharClass::Other) {
                while (j < text.size() && classOf(units[j]) == kind)
                    ++j;
            }
            add(i, j, j - i, kind);
            i = j;
        }
        return result;
    }
    const QList<qsizetype> starts = PatchCharacters::starts(text);
    const qsizetype count = starts.size() - 1;
    auto kindAt = [&](qsizetype i) {
        return classOf(PatchCharacters::codePointAt(text, starts[i]));
    };
    qsizetype i = 0;
    while (i < count) {
        const CharClass kind = kindAt(i);
        qsizetype j = i + 1;
        if (kind != CharClass::Other) {
            while (j < count && kindAt(j) == kind)
                ++j;
        }
        add(starts[i], starts[j], j - i, kind);
        i = j;
    }
    return result;
}

WordDiff::Tokenized WordDiff::tokenize(QStringView text) {
    Tokenized result;
    // More UTF-16 units than the limit can still be few enough characters.
    if (text.size() > kMaxCharacters && PatchCharacters::count(text) > kMaxCharacters) {
        result.tooLong = true;
        return result;
    }
    result.tokens = tokens(text);
    result.characters = totalCharacters(result.tokens);
    return result;
}

void WordDiff::prepareBounds(Tokenized& line) {
    if (line.tooLong || line.tokens.isEmpty())
        return;
    line.bounded = true;
    for (const Token& token : line.tokens)
        line.buckets[token.hash % line.buckets.size()] += quint16(token.characters);
}

std::optional<WordDiff::Changes> WordDiff::changes(QStringView oldText, QStringView newText) {
    return changes(tokenize(oldText), tokenize(newText));
}

std::optional<WordDiff::Changes> WordDiff::changes(const Tokenized& oldLine,
                                                   const Tokenized& newLine) {
    if (oldLine.tooLong || newLine.tooLong)
        return std::nullopt;
    const qsizetype lengths = oldLine.characters + newLine.characters;
    const double limit = 0.6 * double(lengths);
    // What the lines cannot keep in common has to be changed: first by buckets, then by tokens.
    if (oldLine.bounded && newLine.bounded &&
        (double(lengths - 2 * sharedAtMost(oldLine, newLine)) > limit ||
         double(lengths - 2 * sharedTokensAtMost(oldLine, newLine)) > limit))
        return std::nullopt;
    // Every edit changes at least one character, so a longer script cannot pass the test below.
    const auto maxEdits = qsizetype(limit);
    thread_local std::vector<char> markA;
    thread_local std::vector<char> markB;
    if (!EditScript(oldLine.tokens, newLine.tokens).mark(markA, markB, maxEdits))
        return std::nullopt;
    Changes result{ranges(oldLine.tokens, markA), ranges(newLine.tokens, markB)};
    const qsizetype total = rangeTotal(result.oldRanges) + rangeTotal(result.newRanges);
    if (total == 0 || double(total) > limit)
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
