// The syntax colours the patch view keeps for one patch: per line id, the spans the file's grammar
// gave (character ranges and a token's raw value), together with the patch text they were
// computed from, so that they are never applied to another patch. Plain values; any thread.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "Model/Diff/PatchLine.hpp"

struct PatchSyntaxSpan {
    TextRange range;
    int token = 0;  // 1 keyword, 2 string, 3 comment, 4 constant, 5 type, 6 function, 7 heading
    friend bool operator==(const PatchSyntaxSpan&, const PatchSyntaxSpan&) = default;
};

using PatchSyntaxMap = QHash<int, QList<PatchSyntaxSpan>>;

struct PatchSyntax {
    QString patch;
    PatchSyntaxMap spans;
    // Whether `spans` colours the whole patch, or only the lines around what was on screen.
    bool whole = true;
};

#include <QObject>

#include <functional>
#include <optional>

// Colours the texts of one side of a file as one document: one list of spans per text, in order
// (fewer lists leave the last texts uncoloured). `done` runs once, on the GUI thread.
using PatchSpansFunction = std::function<void(
    const QStringList& texts, std::function<void(QList<QList<PatchSyntaxSpan>>)> done)>;

// A file's grammar as the patch view uses it. `spans` colours in the background; `ahead`, when
// set, does the same before the work waiting for the grammar; `now`, when set, colours a few
// hundred lines at once on the calling thread, within a few milliseconds, so the rows on screen
// are coloured in their first paint.
struct PatchGrammar {
    PatchSpansFunction spans;
    PatchSpansFunction ahead;
    std::function<QList<QList<PatchSyntaxSpan>>(const QStringList& texts)> now;
};

// Where the patch view gets a file's grammar: a seam over the language store, whose `revision`
// rises whenever a grammar is installed or removed. GUI thread.
class PatchGrammarSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual quint64 revision() const = 0;
    // The grammar of the file at `path`, or none when no grammar knows the file.
    virtual std::optional<PatchGrammar> grammarFor(const QString& path) const = 0;

  signals:
    void revisionChanged();
};

// The line ids of a patch around the rows on screen, both included.
struct PatchLineWindow {
    int first = 0;
    int last = 0;
};

// The highlight of a patch in two batches: the old side (context and removed lines) and the new
// side (context and added lines), each parsed as one document; a context line keeps the new
// side's spans, and hunk rows get none. `done` gets the map by line id.
//
// With a window, each side is parsed from a line that looks like the start of a top-level
// statement (found by looking back at most a few hundred lines from the window's first line)
// through the window's last line, and only those lines get spans: a few milliseconds of work
// for a file of any length. Colours that depend on text further up (a long block comment or
// string) may differ from the whole highlight's, which replaces them.
void highlightPatch(const QList<PatchLine>& lines, const PatchSpansFunction& spans,
                    std::function<void(PatchSyntaxMap)> done,
                    std::optional<PatchLineWindow> window = std::nullopt);
