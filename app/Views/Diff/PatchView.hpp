// The diff of one changed file: its rows in the unified or split layout (`PatchCanvas`), far
// unchanged lines folded into gap rows when asked, syntax colours from the file's grammar, and,
// given a comment context, picking lines by their numbers, the notes of existing comments and a
// composer for a new one. Files without drawable text get a message ("Binary file", "Too large to
// show", "No content changes") or, for an untracked folder, its `FolderListing`. A patch the daemon
// cut shows what it holds under a notice with its counts and the file's.
//
// It owns its view state (opened gaps, the picked range and its anchor, the comment draft, the
// syntax cache); a new path resets all but the syntax cache. A new patch for the same path keeps
// what the user chose on its lines: the picked lines and the line cursor follow them
// (`PatchLineMatch`), and opened gaps stay open over the same lines of the file, so an edit
// elsewhere in the file moves them with their lines. Picked lines that a new patch leaves out
// because they did not change (a whole-file page between a poll and its new whole file) stay
// picked where the patch puts them. The open composer stays the same widget through it all,
// keeping the keyboard; when its lines changed or went, it stays with its draft under the place
// they were, says so, and adds nothing until the user picks lines again.
//
// The draft is kept where the comment context says (`keepDraft`) whenever it changes, and a
// context that brings the file's draft has it shown again in its composer, on its lines wherever
// they are now, without taking the keyboard. The patch is parsed once per patch text (off the GUI
// thread when large).
// Highlighting runs when the patch or the grammar source's revision changes; a result carries its
// patch text and is only used for it. The rows on screen are coloured first, on the GUI thread
// before the first paint when the grammar can do that at once (a linked grammar), else as the first
// request to the grammar's thread; the whole patch follows in the background and replaces those
// colours without moving the view. Rows scrolled into view before the whole patch is in are
// coloured the same way. A patch too long to colour whole is coloured only that way.
//
// GUI thread. The grammar source, when given, must outlive the view.
#pragma once

#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

#include "Connection/GitRecords.hpp"
#include "Model/Diff/PatchExcerpt.hpp"
#include "Model/Diff/PatchLayout.hpp"
#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/PatchSyntax.hpp"
#include "Model/Diff/SplitRow.hpp"
#include "Views/Diff/CommentContext.hpp"
#include "Views/Diff/PatchRowList.hpp"

class CommentComposer;
class FolderListing;
class PatchCanvas;
class QLabel;
class QStackedLayout;

class PatchView : public QWidget {
    Q_OBJECT
  public:
    // `Parsing`: a large patch of another file is being parsed; nothing is shown meanwhile.
    enum class Content { Folder, Binary, Rows, TooLarge, NoContentChanges, Parsing };
    // Patches up to this many characters (as much as a whole change's diff holds) are parsed at
    // once, for a first paint with rows; larger ones (whole-file diffs) off the GUI thread.
    static constexpr qsizetype kParsedAtOnce = 1024 * 1024;
    // Patches up to this many characters are coloured whole in the background; longer ones (a
    // large file's whole diff) only around the rows on screen, as they come into view, so that
    // their colours take memory for what was shown rather than for the whole file.
    static constexpr qsizetype kColouredWhole = 1024 * 1024;

    explicit PatchView(PatchGrammarSource* grammars = nullptr, QWidget* parent = nullptr);
    ~PatchView() override;

    void setFile(const DiffFile& file);
    void setPatchLayout(PatchLayout layout);
    void setFolds(bool folds);
    void setComments(std::optional<CommentContext> comments);

    const DiffFile& file() const { return m_file; }
    Content content() const { return m_content; }
    const QList<PatchLine>& lines() const { return m_lines; }
    // A large patch handed in is still being parsed off the GUI thread.
    bool parsing() const { return m_parsing.has_value(); }
    PatchLayout effectiveLayout() const { return m_effectiveLayout; }
    const QSet<int>& openGaps() const { return m_open; }
    std::optional<PickedLines> picked() const { return m_picked; }
    QString draft() const { return m_draft; }
    // The lines the open composer is for (none while closed or while its lines changed).
    const QList<int>& composerLines() const { return m_composerLines; }
    // The open composer's lines changed under it: it stays, adding nothing.
    bool composerLinesChanged() const { return m_composerAt.has_value(); }
    // The open composer's lines are not in this patch (they did not change): it stays, on them.
    bool composerLinesUnshown() const { return m_unshown.has_value(); }
    const std::optional<PatchSyntax>& syntax() const { return m_syntax; }
    PatchCanvas* canvas() const { return m_canvas; }
    QString message() const;
    // The notice above a cut patch's rows; hidden otherwise.
    QLabel* notice() const { return m_notice; }

    // Picks a line as a click on its number does (Shift extends from the anchor).
    void pick(int lineId, bool extending);
    // Picks the lines from `lower` to `upper` as the line cursor's Return does and puts the
    // keyboard in the composer.
    void choose(int lower, int upper);
    void openGap(int first);

  signals:
    // The highlight of the current patch has been stored.
    void syntaxChanged();
    // The comment draft's text changed (typed, added, or dropped with another path).
    void draftChanged();

  private:
    static Content contentFor(const DiffFile& file, const QList<PatchLine>& lines);
    // Shows `file`, with its freshly parsed lines when its patch is new; `parsing` shows nothing
    // while they are made.
    void present(const DiffFile& file, std::optional<QList<PatchLine>> parsed,
                 bool parsing = false);
    void showContent();
    void rebuildRows();
    QString attachmentKey(const PatchDisplayRow& row) const;
    QWidget* makeAttachment(const PatchDisplayRow& row);
    // What the user chose on the lines of the current parse, moved onto `lines`, the next parse of
    // the same file.
    void carryPick(const QList<PatchLine>& lines);
    // The ids of the gaps of `lines` that hold a line of a run the user opened.
    QSet<int> openedGapsOf(const QList<PatchLine>& lines) const;
    bool composerOpen() const { return m_picked || m_unshown || m_composerAt; }
    // Copies of the lines the open composer would comment on; none while they changed.
    QList<PatchLine> composerComment() const;
    std::optional<CommentDraft> currentDraft() const;
    // Hands the current draft to the comment context, and shows the context's draft once lines
    // are in.
    void reportDraft();
    void restoreDraft();
    // Opens the gap that hides the composer's line, so that a new patch never folds it away.
    bool unfoldComposer(const std::vector<PatchDisplayRow>& rows);
    void updateComposer(CommentComposer* composer, const PatchDisplayRow& row);
    void cancelComposer();
    // The row under which the open composer sits, or -1.
    int composerRow() const;
    void openRun(int first, int count, bool rebuild);
    bool composerHasFocus() const;
    void closeComposer(bool hadFocus, int lastLine);
    void addComment();
    void startHighlighting();
    void colourView();
    // Colours the runs of lines around the screen that the rows show, for a patch too long to
    // colour whole: at once when the grammar can, else on the grammar's thread (`m_windowAsked`).
    void colourRuns(std::function<void(PatchSyntaxMap)> stored);
    void storeSyntax(quint64 run, const QString& patch, PatchSyntaxMap spans, bool whole);

    PatchGrammarSource* m_grammars;
    DiffFile m_file;
    bool m_hasFile = false;
    PatchLayout m_layout = PatchLayout::Unified;
    PatchLayout m_effectiveLayout = PatchLayout::Unified;
    bool m_folds = false;
    std::optional<CommentContext> m_comments;
    QList<PatchLine> m_lines;
    Content m_content = Content::NoContentChanges;
    // The file whose large patch is being parsed, and the run that parses it.
    std::optional<DiffFile> m_parsing;
    quint64 m_parseRun = 0;
    QHash<QString, std::vector<SplitRow::Pair>> m_pairs;

    QSet<int> m_open;
    // The runs of unchanged lines the user unfolded, by old-side numbers (which an edit in the
    // working tree never moves); `m_open` are their gaps in the current parse.
    QList<std::pair<qint64, qint64>> m_openRuns;
    // The gaps of the current rows: first id, number of lines.
    QHash<int, int> m_gaps;
    std::optional<PickedLines> m_picked;
    std::optional<int> m_anchor;
    // Picked lines this patch leaves out because they did not change: where they sit, and their
    // copies as numbered now.
    struct Unshown {
        PatchExcerpt place;
        PatchExcerpt::Unshown now;
    };
    std::optional<Unshown> m_unshown;
    // While the picked lines changed under an open composer: the line under which it stays, and
    // whether they were several.
    std::optional<int> m_composerAt;
    bool m_severalLost = false;
    // Counts the user's picks: the composer is one widget for as long as one pick lasts.
    quint64 m_pickCount = 0;
    // The lines of the open composer in the current rows.
    QList<int> m_composerLines;
    QString m_draft;
    // The context's draft, shown once lines are in; until then nothing is reported.
    std::optional<CommentDraft> m_restore;
    // The open composer came from a draft shown again, not from a pick: it leaves the keyboard be.
    bool m_composerRestored = false;
    std::optional<PatchSyntax> m_syntax;
    quint64 m_highlightRun = 0;
    quint64 m_storedRun = 0;
    // The grammar of the current patch while its whole highlight is not in.
    std::optional<PatchGrammar> m_grammar;
    // The window whose colours a patch coloured by window waits for from the grammar's thread.
    std::optional<PatchLineWindow> m_windowAsked;

    QStackedLayout* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_notice = nullptr;
    FolderListing* m_folder = nullptr;
    PatchCanvas* m_canvas = nullptr;
    std::vector<QPointer<QWidget>> m_attachments;  // one per row
    QHash<QString, QPointer<QWidget>> m_attachmentsByKey;
};
