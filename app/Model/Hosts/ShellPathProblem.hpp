// A server account whose login shell cannot find `sh`: its start-up files set a PATH without
// /usr/bin and /bin. ssh hands every command of the app to that shell, which runs `sh -c …`
// (RemoteShell), so nothing of the app runs there, neither the bridge nor an installation. The
// shell says so in its own words on its error output; this recognises them and says what to add
// to which start-up file.
//
// Pure functions; any thread.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

class ShellPathProblem {
    Q_DECLARE_TR_FUNCTIONS(ShellPathProblem)

  public:
    enum class Shell { Bash, Zsh, Fish, Csh, Other };

    // The shell whose line in `errorOutput` says that it found no `sh`; none when no line does.
    // A missing command of another name ("sh: 1: pivrad: not found") is not this problem.
    static std::optional<Shell> find(const QString& errorOutput);

    // What is wrong and what to do, in a few sentences: where the line must stand, below the line
    // that sets PATH and above the one that returns for the non-interactive shell ssh runs.
    static QString explanation(Shell shell);
    // Why the line may have done nothing, for the same problem found again after its explanation
    // was given: it stands where the shell never gets, or above the line that sets PATH.
    static QString stillLacking(Shell shell);
    // A command for the login shell itself, which has no sh to run anything else, that prints its
    // start-up file as an answer of RemoteShell's; empty for a shell it is not written for (only
    // bash and zsh read it so).
    static QString readingCommand(Shell shell);
    // Why the line that adds the folders does nothing in the start-up file `text`: it is missing,
    // it stands below the line that returns for non-interactive shells, or above a line that sets
    // PATH again; empty when the file shows none of these.
    static QString whyInFile(Shell shell, const QString& text);
    // The line that adds the two folders to the PATH, in the shell's own syntax; empty for a
    // shell the app does not know.
    static QString fixLine(Shell shell);
    // The explanation and, on a line of its own, the line to add: the whole of it as one text.
    static QString advice(Shell shell);
};
