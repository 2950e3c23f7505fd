#include "Model/Review/ChangedSymbol.hpp"

#include <algorithm>

#include "Model/Diff/PatchCharacters.hpp"
#include "Model/Syntax/SyntaxHighlighter.hpp"

namespace {

constexpr qsizetype kShortestName = 3;

// One side of a parsed diff: its lines' texts, their new-side numbers and the positions of the
// changed lines, all counted within the side.
struct Side {
    QStringList texts;
    QList<std::optional<qint64>> newNumbers;
    QSet<int> changed;
};

Side side(const QList<PatchLine>& lines, PatchLine::Kind changeKind) {
    Side out;
    for (const PatchLine& line : lines) {
        if (line.kind != PatchLine::Kind::Context && line.kind != changeKind)
            continue;
        if (line.kind == changeKind)
            out.changed.insert(int(out.texts.size()));
        out.texts << line.text;
        out.newNumbers << line.newLine;
    }
    return out;
}

bool nestedIn(const CodeDefinition& inner, const CodeDefinition& outer) {
    const bool inside = outer.firstLine <= inner.firstLine && inner.lastLine <= outer.lastLine;
    const bool same = outer.firstLine == inner.firstLine && outer.lastLine == inner.lastLine;
    return inside && !same;
}

// How far from a change the lines of its block are taken at most, above and below, and how far
// up or down an edge of a block (or an enclosing header) is looked for.
constexpr int kBlockReach = 1000;
constexpr int kEdgeReach = 5000;

// The indentation of a line, in characters; -1 for a blank line.
int indentOf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace())
            return int(i);
    }
    return -1;
}

bool closesBlock(const QString& text) {
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && QStringView(u"})]").contains(trimmed.front());
}

// The nearest line above `from` (within reach) whose indentation is below `indent`; -1 if none.
int headerAbove(const QStringList& texts, int from, int indent) {
    for (int i = from - 1; i >= std::max(0, from - kEdgeReach); --i) {
        const int at = indentOf(texts[i]);
        if (at >= 0 && at < indent)
            return i;
    }
    return -1;
}

// The line after `from` (within reach) that closes a block whose header has indentation
// `indent`: the first line not indented further, when it is a closing bracket; -1 if none.
int closerBelow(const QStringList& texts, int from, int indent) {
    for (int i = from + 1; i < std::min(int(texts.size()), from + kEdgeReach); ++i) {
        const int at = indentOf(texts[i]);
        if (at >= 0 && at <= indent)
            return closesBlock(texts[i]) ? i : -1;
    }
    return -1;
}

// Marks in `taken` the block that holds the changed lines `first` to `last`: from its header (the
// nearest line above with less indentation) to the line that closes it, at most `kBlockReach`
// lines either way, with the headers of the blocks around it and the lines that close them, so
// that the grammar reads the excerpt nested as the file nests it.
void takeBlock(const QStringList& texts, int first, int last, std::vector<char>& taken) {
    int level = -1;
    for (int i = first; i <= last; ++i) {
        const int at = indentOf(texts[i]);
        if (at >= 0 && (level < 0 || at < level))
            level = at;
    }
    if (level < 0)
        return;  // blank lines define nothing
    const int header = headerAbove(texts, first, level);
    const int outer = header < 0 ? level : indentOf(texts[header]);
    int end = last;
    for (int i = last + 1; i < std::min(int(texts.size()), last + kEdgeReach); ++i) {
        const int at = indentOf(texts[i]);
        if (at < 0)
            continue;
        if (at <= outer) {
            if (closesBlock(texts[i]))
                end = i;
            break;
        }
        end = i;
    }
    const int from = std::max(header < 0 ? first : header, first - kBlockReach);
    std::fill(taken.begin() + from, taken.begin() + std::min(end, last + kBlockReach) + 1, 1);
    for (int at = header; at >= 0;) {
        taken[at] = 1;
        const int indent = indentOf(texts[at]);
        if (const int closer = closerBelow(texts, end, indent); closer >= 0)
            taken[closer] = 1;
        at = indent > 0 ? headerAbove(texts, at, indent) : -1;
    }
}

// The definitions of one side: of its whole text when that is small enough, else of the blocks
// around its changed lines only, with their lines counted within the side all the same.
std::vector<CodeDefinition> sideDefinitions(const Side& side, SyntaxLanguage language) {
    qsizetype length = 0;
    for (const QString& text : side.texts)
        length += text.size() + 1;
    if (length <= ChangedSymbol::kParsedWhole)
        return SyntaxHighlighter::definitions(side.texts, language);
    std::vector<int> changed(side.changed.begin(), side.changed.end());
    std::sort(changed.begin(), changed.end());
    std::vector<char> taken(side.texts.size(), 0);
    for (size_t i = 0; i < changed.size();) {
        size_t j = i;
        while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1)
            ++j;
        takeBlock(side.texts, changed[i], changed[j], taken);
        i = j + 1;
    }
    QStringList excerpt;
    std::vector<int> lineOf;  // the side's line of each line of the excerpt
    for (int i = 0; i < int(taken.size()); ++i) {
        if (taken[i]) {
            excerpt << side.texts[i];
            lineOf.push_back(i);
        }
    }
    std::vector<CodeDefinition> found = SyntaxHighlighter::definitions(excerpt, language);
    for (CodeDefinition& definition : found) {
        definition.firstLine =
            lineOf[std::clamp<size_t>(definition.firstLine, 0, lineOf.size() - 1)];
        definition.lastLine = lineOf[std::clamp<size_t>(definition.lastLine, 0, lineOf.size() - 1)];
    }
    return found;
}

std::optional<qint64> newNumberAt(const Side& newSide, int index) {
    return index >= 0 && index < newSide.newNumbers.size() ? newSide.newNumbers[index]
                                                           : std::nullopt;
}

}  // namespace

std::vector<CodeDefinition> ChangedSymbol::touched(const std::vector<CodeDefinition>& definitions,
                                                   const QSet<int>& changed) {
    std::vector<CodeDefinition> out;
    std::vector<int> sorted(changed.begin(), changed.end());
    std::sort(sorted.begin(), sorted.end());
    for (const CodeDefinition& definition : definitions) {
        std::vector<const CodeDefinition*> nested;
        for (const CodeDefinition& other : definitions) {
            if (&other != &definition && nestedIn(other, definition))
                nested.push_back(&other);
        }
        // Only the changed lines within the definition's range are looked at.
        for (auto line = std::lower_bound(sorted.begin(), sorted.end(), definition.firstLine);
             line != sorted.end() && *line <= definition.lastLine; ++line) {
            const bool inNested = std::any_of(nested.begin(), nested.end(), [&](auto* n) {
                return n->firstLine <= *line && *line <= n->lastLine;
            });
            if (!inNested) {
                out.push_back(definition);
                break;
            }
        }
    }
    return out;
}

QList<ChangedSymbol> ChangedSymbol::find(const QList<PatchLine>& lines,
                                         const std::vector<CodeDefinition>& oldDefinitions,
                                         const std::vector<CodeDefinition>& newDefinitions) {
    const Side oldSide = side(lines, PatchLine::Kind::Removed);
    const Side newSide = side(lines, PatchLine::Kind::Added);
    QSet<QString> emitted;
    QList<ChangedSymbol> out;
    const auto skipped = [&](const QString& name) {
        return PatchCharacters::count(name) < kShortestName || emitted.contains(name);
    };
    for (const CodeDefinition& definition : touched(newDefinitions, newSide.changed)) {
        if (skipped(definition.name))
            continue;
        emitted.insert(definition.name);
        out.append({definition.name, definition.kind, newNumberAt(newSide, definition.firstLine)});
    }
    for (const CodeDefinition& definition : touched(oldDefinitions, oldSide.changed)) {
        if (skipped(definition.name))
            continue;
        emitted.insert(definition.name);
        const auto survivor =
            std::find_if(newDefinitions.begin(), newDefinitions.end(),
                         [&](const CodeDefinition& d) { return d.name == definition.name; });
        if (survivor != newDefinitions.end())
            out.append(
                {definition.name, survivor->kind, newNumberAt(newSide, survivor->firstLine)});
        else
            out.append({definition.name, definition.kind, std::nullopt});
    }
    return out;
}

QList<ChangedSymbol> ChangedSymbol::inPatch(const QList<PatchLine>& lines,
                                            SyntaxLanguage language) {
    const Side oldSide = side(lines, PatchLine::Kind::Removed);
    const Side newSide = side(lines, PatchLine::Kind::Added);
    return find(lines, sideDefinitions(oldSide, language), sideDefinitions(newSide, language));
}
