// The daemon's errors in the app's words: in English as the daemon wrote them, in German, Spanish
// and French the app's own text for every error it knows, with the daemon's detail after it; and
// a bridge's error output in one line. Against the real daemon as well, for the words it uses.
#include "Connection/DaemonErrorText.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "AppModelTestSupport.hpp"
#include "Connection/SshErrorText.hpp"
#include "Views/Components/ActionFailure.hpp"

using namespace apptest;

namespace {

// The app's translation of `language` installed for the test's lifetime.
class Translation {
  public:
    // Loads the app's catalogue for `language` from the app folder beside the test build. It
    // installs the catalogue only if the load worked, and the tests assert loaded(), so a missing
    // catalogue fails the test instead of leaving the source text.
    explicit Translation(const QString& language) {
        m_loaded = m_translator.load(QStringLiteral("pivra_") + language,
                                     QStringLiteral(PIVRA_APP_DIR "/../app"));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    // Removing the translator at scope end returns the app to untranslated text, so one block's
    // language does not reach the next.
    ~Translation() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_loaded; }

  private:
    // QCoreApplication keeps only a pointer to an installed translator, so the translator must
    // live as long as the installation. Keeping it as a member makes that hold.
    QTranslator m_translator;
    bool m_loaded = false;
};

// A reply's code and message, with the text ofReply should give under German. When german equals
// message, the app does not know the error and leaves it as written.
struct ReplyRow {
    qint64 code;
    const char* message;
    const char* german;
};

// Known words get the app's own sentence. Some rows then add the daemon's detail in parentheses,
// as in the git row, where the part after the colon follows the German sentence. The last row uses
// the 404 row's words with code -32602 and stays as written, so a meaning is tied to both code and
// words.
const ReplyRow kReplyRows[] = {
    {-32603,
     "`claude` isn't on the PATH of your login shell; check that a new Terminal window finds it",
     "„claude“ ist nicht im PATH Ihrer Login-Shell. Prüfen Sie, ob ein neues Terminalfenster es "
     "findet."},
    {-32602, "git isn't installed on this host: No such file or directory (os error 2)",
     "Git ist auf diesem Host nicht installiert. (No such file or directory (os error 2))"},
    {-32603, "the change was made but could not be saved: No space left on device (os error 28)",
     "Die Änderung wurde vorgenommen, konnte aber nicht gespeichert werden. (No space left on "
     "device (os error 28))"},
    {-32602, "Not a git repository.", "Dies ist kein Git-Repository."},
    {-32602, "session is still running", "Die Sitzung läuft noch."},
    {409, "The worktree has uncommitted changes.", "Der Worktree hat nicht committete Änderungen."},
    {-32602, "/home/a/gone doesn't exist.", "/home/a/gone existiert nicht."},
    {-32602, "This user can't create folders in /srv.",
     "Dieser Benutzer kann in /srv keine Ordner anlegen."},
    {404, "no session 3f2a", "Diese Sitzung gibt es nicht mehr. (no session 3f2a)"},
    {408, "timed out", "Der Hintergrunddienst ist nicht rechtzeitig fertig geworden. (timed out)"},
    {-32601, "unknown method folder.create",
     "Der Hintergrunddienst auf diesem Host ist dafür zu alt. Aktualisieren Sie ihn. (unknown "
     "method folder.create)"},
    // Unknown errors, and known words with another code, read as the daemon wrote them.
    {-32603, "something went wrong", "something went wrong"},
    {-1, "empty response", "empty response"},
    {-32602, "no session 3f2a", "no session 3f2a"},
};

}  // namespace

// No translator is installed yet, so every reply, known or not, must come back as the daemon's
// message. LinkError::rpc must give the same description and keep the code.
TEST(DaemonErrorText, EnglishReadsAsTheDaemonWroteItOtherLanguagesInTheAppsWordsWithTheDetail) {
    for (const ReplyRow& row : kReplyRows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(DaemonErrorText::ofReply(row.code, row.message), row.message);
        EXPECT_EQ(LinkError::rpc(row.code, row.message).description(), row.message);
        EXPECT_EQ(LinkError::rpc(row.code, row.message).code(), row.code);
    }
    {
        // German lives in an inner scope, so it is removed before the loop below installs each
        // language.
        Translation german(QStringLiteral("de"));
        ASSERT_TRUE(german.loaded());
        for (const ReplyRow& row : kReplyRows) {
            SCOPED_TRACE(row.message);
            EXPECT_EQ(DaemonErrorText::ofReply(row.code, row.message), row.german);
            EXPECT_EQ(LinkError::rpc(row.code, row.message).description(), row.german);
        }
    }
    // Every known error has its words in each language: none reads as the daemon's English.
    for (const char* language : {"de", "es", "fr"}) {
        SCOPED_TRACE(language);
        Translation translation(QString::fromLatin1(language));
        ASSERT_TRUE(translation.loaded());
        for (const ReplyRow& row : kReplyRows) {
            SCOPED_TRACE(row.message);
            // Whether a row is known comes from the German column. For Spanish and French the test
            // checks only that known errors change and unknown ones stay, not the exact words.
            const bool known = QString(row.german) != QString(row.message);
            EXPECT_EQ(DaemonErrorText::ofReply(row.code, row.message) != row.message, known);
        }
    }
}

// What a reply means is read from the daemon's own message, never from its translation: in every
// language each reply gets its own words or the advice for its code, though a translated sentence
// with a placeholder ("%1 no existe.") may read like another reply's words ("Esta sesión ya no
// existe."). A reply that says the change was made is told apart in every language too.
TEST(DaemonErrorText, EachReplyGetsItsOwnWordsInEveryLanguage) {
    // A null advice marks rows where ActionFailure shows the reply's own words, meaning the
    // error's description in the current language.
    const char* const kWords = nullptr;
    // This constant is recognised by its pointer, below, so only rows that use this very constant
    // get the description added.
    const char* const kInternalAdvice =
        "Something went wrong on the server. Try again; if this keeps happening, open Doctor for "
        "the server.";
    // Two rows share the "change was made" words with different codes. Only the -32603 one may
    // count as made. The 4096-byte row gets its own advice even though its code is -32602.
    const struct {
        qint64 code;
        const char* message;
        const char* advice;  // the ActionFailure text shown in place of the reply's words
    } rows[] = {
        {-32603, "`claude` isn't on the PATH of your login shell", kWords},
        {-32602, "git isn't installed on this host: No such file or directory", kWords},
        {-32603, "the change was made but could not be saved: No space left on device", kWords},
        {-32602, "the change was made but could not be saved: No space left on device", kWords},
        {-32602, "Not a git repository.", kWords},
        {409, "The worktree has uncommitted changes.", kWords},
        {-32602, "/home/a/gone doesn't exist.", kWords},
        {-32602, "This user can't create folders in /srv.", kWords},
        {404, "no session 3f2a",
         "This session no longer exists on the server. It may have been removed from another "
         "window."},
        {408, "timed out",
         "The server took too long to answer. Check its connection and try again."},
        {-32601, "unknown method folder.create",
         "The server runs an older Pivra that cannot do this. Open Doctor for the server and "
         "update Pivra there, then try again."},
        {-32602, "`name` is longer than 4096 bytes",
         "The name is too long. Choose a shorter name and try again."},
        {-32603, "std::bad_alloc", kInternalAdvice},
    };
    // "en" is loaded as well, so the English catalogue must exist and must give the same advice
    // texts.
    for (const char* language : {"en", "de", "es", "fr"}) {
        SCOPED_TRACE(language);
        Translation translation(QString::fromLatin1(language));
        ASSERT_TRUE(translation.loaded());
        for (const auto& row : rows) {
            SCOPED_TRACE(row.message);
            const LinkError error = LinkError::rpc(row.code, row.message);
            // The expected text starts as the description. Where a row has advice, the advice
            // translated in the ActionFailure context replaces it. Only the internal advice adds
            // the description after it: -32603 "std::bad_alloc" gives the advice followed by "
            // (std::bad_alloc)".
            QString expected = error.description();
            if (row.advice) {
                expected = QCoreApplication::translate("ActionFailure", row.advice);
                if (row.advice == kInternalAdvice)
                    expected += " (" + error.description() + ")";
            }
            EXPECT_EQ(ActionFailure::message(error).toStdString(), expected.toStdString());
            // Made holds only for code -32603 with the message starting "the change was made". The
            // -32602 row with the same words is false.
            const bool made =
                row.code == -32603 && QString(row.message).startsWith("the change was made");
            EXPECT_EQ(DaemonErrorText::saysChangeWasMade(error), made);
        }
    }
}

TEST(DaemonErrorText, ABridgesErrorOutputReadsAsOneLineWithItsKnownCausesInTheAppsWords) {
    // Each row holds raw error output, its one line without a translator, and its one line under
    // German. "Error: X" followed by "Caused by:" and an indented Y becomes "X: Y". Numbered
    // causes lose their numbers and join with ": ". Causes the app does not know stay in English
    // under German too, and empty output stays empty.
    const struct {
        const char* output;
        const char* english;
        const char* german;
    } rows[] = {
        {"Error: daemon did not come up on /run/p.sock\n\nCaused by:\n    a file that is not a "
         "socket stands at /run/p.sock\n",
         "daemon did not come up on /run/p.sock: a file that is not a socket stands at "
         "/run/p.sock",
         "Der Hintergrunddienst ist auf /run/p.sock nicht gestartet. An /run/p.sock steht eine "
         "Datei, die kein Socket ist."},
        {"Error: daemon did not come up on /run/p.sock\n\nCaused by:\n    another pivrad (pid "
         "812) serves the sessions saved in /home/a/.local/state/pivra, but not on /run/p.sock\n",
         "daemon did not come up on /run/p.sock: another pivrad (pid 812) serves the sessions "
         "saved in /home/a/.local/state/pivra, but not on /run/p.sock",
         "Der Hintergrunddienst ist auf /run/p.sock nicht gestartet. Ein anderer pivrad (Prozess "
         "812) bedient die in /home/a/.local/state/pivra gespeicherten Sitzungen, aber nicht auf "
         "/run/p.sock."},
        // Several causes, numbered.
        {"Error: failed to read from the control socket\n\nCaused by:\n    0: reading\n    1: "
         "Connection reset by peer (os error 104)\n",
         "failed to read from the control socket: reading: Connection reset by peer (os error "
         "104)",
         "failed to read from the control socket: reading: Connection reset by peer (os error "
         "104)"},
        {"daemon did not come up on /run/x.sock", "daemon did not come up on /run/x.sock",
         "Der Hintergrunddienst ist auf /run/x.sock nicht gestartet."},
        // ssh's output: its cause, without its warnings.
        {"Warning: Permanently added 'box'.\r\nssh: connect to host box port 22: Connection "
         "refused\n",
         "ssh: connect to host box port 22: Connection refused",
         "ssh: connect to host box port 22: Connection refused"},
        // A bridge on a server, after the server's login banner.
        {"Authorized use only.\nError: daemon did not come up on /run/x.sock\n",
         "daemon did not come up on /run/x.sock",
         "Der Hintergrunddienst ist auf /run/x.sock nicht gestartet."},
        {"", "", ""},
    };
    // The English pass must come before German is installed. German then stays installed until the
    // test ends.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        EXPECT_EQ(DaemonErrorText::ofBridge(row.output), row.english);
    }
    Translation german(QStringLiteral("de"));
    ASSERT_TRUE(german.loaded());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        EXPECT_EQ(DaemonErrorText::ofBridge(row.output), row.german);
    }
}

// The words the real daemon uses are the ones the app knows.
TEST(DaemonErrorText, TheRealDaemonsMissingProgramReadsInTheAppsLanguage) {
    // A real daemon is started and connected to. The daemon's log is printed if it fails to start.
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    h.build();
    ASSERT_TRUE(h.connectLocal());
    // German is installed before the request, so the error that comes back is read in German.
    Translation german(QStringLiteral("de"));
    ASSERT_TRUE(german.loaded());
    CreateSessionParams params;
    params.cwd = h.daemon.root();
    // A command that no PATH holds, so the daemon answers with its missing-program words. The
    // expected German puts this name inside the quotes.
    params.command = QStringLiteral("no-such-agent-here");
    params.cols = 80;
    params.rows = 24;
    const auto created = h.request<SessionInfo>(QStringLiteral("session.create"), params);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().description(),
              "„no-such-agent-here“ ist nicht im PATH Ihrer Login-Shell. Prüfen Sie, ob ein neues "
              "Terminalfenster es findet.");
}

// ssh writes the server's login banner before its own words, and a bridge's or a shell's after
// it: the message is the cause alone, whatever the banner holds.
TEST(SshErrorText, TheCauseComesWithoutTheServersLoginBanner) {
    // The banner holds a tag, a blank line and CRLF endings, to show that its content does not
    // matter.
    const QString banner = "Authorized use only. <b>Banner</b>\r\n\r\nAll access is logged.\r\n";
    // Each output is the banner or warnings followed by a cause. The banner, a banner line
    // starting "Warning:", and the box of @ lines with its key line are dropped. The bridge error
    // keeps its several lines here, unlike with ofBridge. Output of warnings only keeps the
    // warning, and white space alone gives an empty cause.
    const struct {
        const char* name;
        QString output;
        QString cause;
    } rows[] = {
        {"a lost connection", banner + "Timeout, server box not responding.\r\n",
         "Timeout, server box not responding."},
        {"a refused login", banner + "box: Permission denied (publickey).\r\n",
         "box: Permission denied (publickey)."},
        {"a refused login, as older ssh says it", banner + "Permission denied (publickey).\n",
         "Permission denied (publickey)."},
        {"a closed connection", banner + "Connection to box closed by remote host.\n",
         "Connection to box closed by remote host."},
        {"the daemon missing there", banner + "sh: 1: exec: pivrad: not found\n",
         "sh: 1: exec: pivrad: not found"},
        {"a bridge's error with its cause",
         banner + "Error: daemon did not come up on /run/p.sock\n\nCaused by:\n    a file\n",
         "Error: daemon did not come up on /run/p.sock\n\nCaused by:\n    a file"},
        {"a changed host key",
         "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
         "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
         "Offending ED25519 key in /home/u/.ssh/known_hosts:3\n"
         "Host key for box has changed and you have requested strict checking.\n"
         "Host key verification failed.\n",
         "Host key for box has changed and you have requested strict checking.\n"
         "Host key verification failed."},
        {"warnings only",
         "Warning: Permanently added 'box' (ED25519) to the list of known hosts.\n",
         "Warning: Permanently added 'box' (ED25519) to the list of known hosts."},
        {"a banner that warns, then ssh's cause",
         "Warning: this system is for authorized users.\nbox: Permission denied (publickey).\n",
         "box: Permission denied (publickey)."},
        {"one line of ssh", "ssh: Could not resolve hostname box: Name or service not known\n",
         "ssh: Could not resolve hostname box: Name or service not known"},
        {"nothing", "  \n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SshErrorText::cause(row.output), row.cause);
    }
}
