/*
 * Finds a line of `from` in `to` by scoring every candidate of the same kind and text. A candidate
 * gets one point for each neighbour that reads the same, counted outwards up to three on each
 * side. It gets `kNumberWeight` more when the old-side numbers are equal. `find` accepts a
 * candidate only when its score strictly beats every other; `findRange` and `findNearest` are
 * built on `find`.
 */
#include "Model/Diff/PatchLineMatch.hpp"

#include <algorithm>

using Kind = PatchLine::Kind;

int PatchLineMatch::agreement(int a, int b) const {
    int agreed = 0;
    // Each side stops at the first differing text, hunk row or list end, so the count runs from 0
    // to 6.
    for (const int step : {-1, 1}) {
        for (int k = 1; k <= kNeighbours; ++k) {
            const int i = a + step * k;
            const int j = b + step * k;
            if (i < 0 || j < 0 || i >= m_from.size() || j >= m_to.size() ||
                m_from[i].kind == Kind::Hunk || m_to[j].kind == Kind::Hunk ||
                m_from[i].text != m_to[j].text)
                break;
            ++agreed;
        }
    }
    return agreed;
}

std::optional<int> PatchLineMatch::find(int id) const {
    if (id < 0 || id >= m_from.size() || m_from[id].kind == Kind::Hunk)
        return std::nullopt;
    const PatchLine& line = m_from[id];
    // The best candidate must beat every other: two that read alike are not told apart by
    // guessing, and a candidate alone in the file needs no neighbour to agree.
    int best = -1;
    int bestScore = -1;
    int secondScore = -1;
    for (const PatchLine& candidate : m_to) {
        if (candidate.kind != line.kind || candidate.text != line.text)
            continue;
        int score = agreement(id, candidate.id);
        // `kNumberWeight` is 7, above the six neighbour points, so an equal old number outweighs
        // any neighbour agreement. A candidate with the same number and no agreeing neighbours
        // scores 7 and beats one with all six neighbours at 6. Added lines have no old number and
        // never get this bonus.
        if (line.oldLine && candidate.oldLine == line.oldLine)
            score += kNumberWeight;
        if (score > bestScore) {
            secondScore = bestScore;
            bestScore = score;
            best = candidate.id;
        } else if (score > secondScore) {
            secondScore = score;
        }
    }
    // A tie means none: two candidates both scoring 3 give no answer. A lone candidate scoring 0
    // still wins, since `secondScore` stays at -1.
    if (best < 0 || bestScore == secondScore)
        return std::nullopt;
    return best;
}

std::optional<std::pair<int, int>> PatchLineMatch::findRange(int lower, int upper) const {
    std::optional<std::pair<int, int>> found;
    for (int id = std::max(lower, 0); id <= upper && id < m_from.size(); ++id) {
        if (m_from[id].kind == Kind::Hunk)
            continue;
        const std::optional<int> to = find(id);
        // Ids must strictly increase: a range whose lines moved out of order, or two lines found
        // on the same row, is rejected whole.
        if (!to || (found && *to <= found->second))
            return std::nullopt;
        found = found ? std::pair{found->first, *to} : std::pair{*to, *to};
    }
    return found;
}

std::optional<int> PatchLineMatch::findNearest(int id) const {
    for (int distance = 0; distance <= kNearest; ++distance) {
        // At distance 0 both entries are `id` itself. At each distance the line above is tried
        // before the line below. Ids outside `from` simply find nothing.
        for (const int near : {id - distance, id + distance}) {
            if (const auto to = find(near))
                return to;
        }
    }
    return std::nullopt;
}
