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
    return find(lines, SyntaxHighlighter::definitions(oldSide.texts, language),
                SyntaxHighlighter::definitions(newSide.texts, language));
}
