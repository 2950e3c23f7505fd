/*
 * Keeps per-session comment lists and per-file drafts in memory, and turns a list of comments into
 * the numbered prompt. `remove`, `clear`, `discard` and `keepDraft` emit only when something
 * changed. `prompt` orders the comments and renders each one with `block`, which splits the
 * comment text with `textLines`.
 */
#include "Model/Review/FeedbackStore.hpp"

#include <QStringList>

#include <algorithm>
#include <numeric>

#include "Model/PrintableName.hpp"
#include "Model/Review/ImpactAnalysis.hpp"

namespace {

constexpr qsizetype kShownLines = 8;
const QString kIndent = QStringLiteral("   ");
const QString kFence = QStringLiteral("   ```");

// The pieces of `text` between line feeds; a carriage return and line feed together are one line
// break of the text and stay inside a piece, as the composer never writes them.
QStringList textLines(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For "a\r\nb\nc" the pieces are "a\r\nb" and "c". An empty text still gives one empty
        // piece, and a trailing line feed gives an empty last piece.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

QString sign(PatchLine::Kind kind) {
    switch (kind) {
        case PatchLine::Kind::Added:
            return QStringLiteral("+");
        case PatchLine::Kind::Removed:
            return QStringLiteral("-");
        default:
            return QStringLiteral(" ");
    }
}

QString block(int number, const PatchComment& comment) {
    // The header reads, for example, "2. src/a.c, " followed by the comment's `promptPlace()` text
    // and a colon. The path is passed through PrintableName.
    QStringList lines{QStringLiteral("%1. %2, %3:")
                          .arg(number)
                          .arg(PrintableName::of(comment.path), comment.promptPlace())};
    QStringList shown;
    for (const PatchLine& line : comment.lines) {
        if (line.kind == PatchLine::Kind::Hunk)
            continue;
        if (shown.size() == kShownLines)
            break;
        shown << kIndent + sign(line.kind) + u' ' +
                     PrintableName::shown(line.text, PrintableName::Kind::FileLine).text;
    }
    if (!shown.isEmpty()) {
        lines << kFence << shown;
        // This compares the size of the whole `lines` list with eight, not the number of lines
        // shown.
        if (comment.lines.size() > kShownLines)
            lines << QStringLiteral("     …");
        lines << kFence;
    }
    // Every piece of the text, blank ones included, is indented by three spaces so it stays under
    // its number.
    for (const QString& piece : textLines(comment.text))
        lines << kIndent + piece;
    return lines.join(u'\n');
}

}  // namespace

// An empty `counted` counts every key. `keys` lists each session once, so no session is counted
// twice.
qsizetype FeedbackStore::count(const std::function<bool(const QString&)>& counted) const {
    qsizetype total = 0;
    for (const QString& key : keys()) {
        if (!counted || counted(key))
            total += unsent(key);
    }
    return total;
}

qsizetype FeedbackStore::unsent(const QString& key) const {
    return m_comments.value(key).size() + m_drafts.value(key).size();
}

QStringList FeedbackStore::keys() const {
    QStringList out;
    // Keys with comments come first, then keys that hold only drafts. An entry left empty by
    // `remove` is not listed.
    for (auto it = m_comments.cbegin(); it != m_comments.cend(); ++it) {
        if (!it->isEmpty())
            out << it.key();
    }
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it) {
        if (!it->isEmpty() && !out.contains(it.key()))
            out << it.key();
    }
    return out;
}

void FeedbackStore::add(const PatchComment& comment, const QString& key) {
    m_comments[key].append(comment);
    emit commentsChanged(key);
}

void FeedbackStore::remove(const QUuid& id, const QString& key) {
    const auto entry = m_comments.find(key);
    if (entry == m_comments.end())
        return;
    const qsizetype removed =
        entry->removeIf([&](const PatchComment& comment) { return comment.id == id; });
    if (removed > 0)
        emit commentsChanged(key);
}

void FeedbackStore::clear(const QString& key) {
    if (m_comments.remove(key))
        emit commentsChanged(key);
}

void FeedbackStore::discard(const QString& key) {
    clear(key);
    if (m_drafts.remove(key))
        emit draftsChanged(key);
}

std::optional<CommentDraft> FeedbackStore::draft(const QString& key, const QString& path) const {
    const auto session = m_drafts.constFind(key);
    if (session == m_drafts.cend())
        return std::nullopt;
    const auto found = session->constFind(path);
    if (found == session->cend())
        return std::nullopt;
    return *found;
}

QList<PatchComment> FeedbackStore::draftComments(const QString& key) const {
    QList<PatchComment> out;
    const QMap<QString, CommentDraft> drafts = m_drafts.value(key);
    // The drafts sit in a QMap, so the comments come out sorted by path. Each call gives new ids,
    // because `comment` creates one.
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        out << it->comment(it.key());
    return out;
}

void FeedbackStore::keepDraft(const QString& key, const QString& path,
                              const std::optional<CommentDraft>& draft) {
    if (draft && !draft->text.trimmed().isEmpty()) {
        // operator[] creates the slot for a new path. Its default value has empty text, so it
        // never equals a kept draft, and a new draft always emits.
        CommentDraft& kept = m_drafts[key][path];
        if (kept == *draft)
            return;
        kept = *draft;
    } else {
        const auto session = m_drafts.find(key);
        if (session == m_drafts.end() || session->remove(path) == 0)
            return;
        if (session->isEmpty())
            m_drafts.erase(session);
    }
    emit draftsChanged(key);
}

void FeedbackStore::removeSent(const QList<QUuid>& ids, const QString& key) {
    const auto entry = m_comments.find(key);
    if (entry == m_comments.end())
        return;
    // Only the ids captured when the send started are removed. The signal fires even when none of
    // them matched.
    entry->removeIf([&](const PatchComment& comment) { return ids.contains(comment.id); });
    // An emptied entry is erased, so `hasEntry` turns false once everything was sent.
    if (entry->isEmpty())
        m_comments.erase(entry);
    emit commentsChanged(key);
}

QString FeedbackStore::prompt(const QList<PatchComment>& comments) {
    QList<qsizetype> order(comments.size());
    std::iota(order.begin(), order.end(), 0);
    const auto firstLine = [&](qsizetype i) {
        // A comment without lines sorts as if its first line had id 0.
        return comments[i].lines.isEmpty() ? 0 : comments[i].lines.front().id;
    };
    // stable_sort keeps the given order among comments with the same path and first line id.
    // Numbers follow this sorted order, not the order in which comments were added.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (comments[a].path != comments[b].path)
            return codePointLess(comments[a].path, comments[b].path);
        return firstLine(a) < firstLine(b);
    });
    QStringList blocks{QStringLiteral("I reviewed your changes. Please address these points:")};
    for (qsizetype i = 0; i < order.size(); ++i)
        blocks << block(int(i + 1), comments[order[i]]);
    return blocks.join(QStringLiteral("\n\n"));
}

QString FeedbackStore::terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Works per UTF-16 unit. Surrogates lie above the control ranges and pass through, so
    // characters beyond the BMP survive.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
        // For "a", CR, LF, TAB, "b", ESC the result is "a", LF, TAB, "b".
        if (!control || u == u'\t' || u == u'\n')
            out.append(c);
    }
    return out;
}
