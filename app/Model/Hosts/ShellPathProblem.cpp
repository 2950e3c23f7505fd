/*
 * Recognises a login shell's complaint that it found no sh and turns it into advice. find tries
 * the whole-line patterns of kSaid in order, and the Shell it returns picks the start-up file and
 * the fix line, through startupFile and fixLine, that explanation, stillLacking, whyInFile and
 * advice name. Other gets the generic sentences. readingCommand prints that file, so whyInFile can
 * look for the line that adds /usr/bin, a return above it, or a PATH assignment after it.
 */
#include "Model/Hosts/ShellPathProblem.hpp"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "Connection/RemoteShell.hpp"

namespace {

// One shell's complaint: the Shell it identifies and a regular expression for its message,
// anchored to a whole line when compiled.
struct Said {
    ShellPathProblem::Shell shell;
    const char* pattern;  // one whole line of the shell's error output
};

// What each shell writes when `sh` is not on its PATH.
const Said kSaid[] = {
    // "bash: line 1: sh: command not found", "-bash: sh: command not found"
    {ShellPathProblem::Shell::Bash, "-?(?:\\S*/)?bash: (?:line \\d+: )?sh: command not found"},
    // "zsh:1: command not found: sh"
    {ShellPathProblem::Shell::Zsh, "(?:\\S*/)?zsh:(?:\\d+: )?command not found: sh"},
    // "fish: Unknown command: sh"
    {ShellPathProblem::Shell::Fish, "fish: Unknown command: sh"},
    // "sh: Command not found." (csh, tcsh)
    {ShellPathProblem::Shell::Csh, "sh: Command not found\\."},
    // "dash: 1: sh: not found", "ksh: sh: not found"
    {ShellPathProblem::Shell::Other, "\\S+: (?:\\d+: )?sh: (?:command )?not found"},
};

// The start-up file that each shell reads for a command that ssh runs, where the PATH is set.
QString startupFile(ShellPathProblem::Shell shell) {
    // Other has no file, and the empty string it gives makes explanation and stillLacking use
    // their generic text.
    switch (shell) {
        case ShellPathProblem::Shell::Bash:
            return QStringLiteral("~/.bashrc");
        case ShellPathProblem::Shell::Zsh:
            return QStringLiteral("~/.zshenv");
        case ShellPathProblem::Shell::Fish:
            return QStringLiteral("~/.config/fish/config.fish");
        case ShellPathProblem::Shell::Csh:
            return QStringLiteral("~/.cshrc");
        case ShellPathProblem::Shell::Other:
            break;
    }
    return QString();
}

}  // namespace

std::optional<ShellPathProblem::Shell> ShellPathProblem::find(const QString& errorOutput) {
    // The patterns are compiled once, in kSaid's order; ^…\r?$ with MultilineOption makes each one
    // match a whole line of the output, whether or not it ends in a carriage return.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const Said& said : kSaid)
            compiled.emplace_back(QStringLiteral("^%1\\r?$").arg(QLatin1String(said.pattern)),
                                  QRegularExpression::MultilineOption);
        return compiled;
    }();
    // The first match wins, and the order matters: "-bash: sh: command not found" would also fit
    // the Other pattern, so Bash is tried first.
    for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i].match(errorOutput).hasMatch())
            return kSaid[i].shell;
    return std::nullopt;
}

QString ShellPathProblem::explanation(Shell shell) {
    const QString problem =
        tr("The login shell on the server can't find sh, so Pivra can't run anything there: the "
           "PATH its start-up files set lacks /usr/bin and /bin.");
    const QString file = startupFile(shell);
    const QString fix = file.isEmpty()
                            ? tr("Add /usr/bin and /bin to the PATH in the shell's start-up file "
                                 "on the server, then check again.")
                            : tr("Add this line to %1 on the server, below the line that sets "
                                 "PATH and above the line that returns for non-interactive "
                                 "shells, if the file has one, then check again.")
                                  .arg(file);
    return problem + QLatin1Char(' ') + fix;
}

QString ShellPathProblem::stillLacking(Shell shell) {
    // sh is what the app would read the file with, so the file cannot be looked at: these are
    // the two places where the line does nothing.
    const QString file = startupFile(shell);
    if (file.isEmpty())
        return tr(
            "The login shell still can't find sh. Where the PATH is changed, it must be "
            "below the line that sets PATH and above the line that returns for "
            "non-interactive shells: ssh runs such a shell, which stops at that line.");
    return tr("The login shell still can't find sh, so the line in %1 doesn't run or is undone. "
              "ssh runs a non-interactive shell, which stops at the line that returns for such "
              "shells (Debian's ~/.bashrc has it near its top): a line below it, at the end of "
              "the file, never runs. A line above the one that sets PATH is undone by it. Move "
              "the line between the two, then check again.")
        .arg(file);
}

QString ShellPathProblem::readingCommand(Shell shell) {
    if (shell != Shell::Bash && shell != Shell::Zsh)
        return QString();
    // Builtins only; the empty line first ends a greeting that has no line break.
    return QStringLiteral("echo; ") +
           RemoteShell::answering(QStringLiteral("while IFS= read -r l || [ -n \"$l\" ]; do "
                                                 "printf '%s\\n' \"$l\"; done < ") +
                                  startupFile(shell));
}

QString ShellPathProblem::whyInFile(Shell shell, const QString& text) {
    // Matches the word return after a line start, a space or one of ;&|) and before the line end,
    // a space or a semicolon: "[ -z "$PS1" ] && return" and "return 0" match, "returned" does not.
    static const QRegularExpression returns(QStringLiteral("(?:^|[;&|)\\s])return(?:$|[;\\s])"));
    static const QRegularExpression setsPath(
        QStringLiteral("^(?:export\\s+|typeset\\s+\\S+\\s+)?(?:PATH=|path=\\()"));
    QStringList lines;
    // The text is split at \n only; trimmed also drops the \r of CRLF lines and any indentation,
    // so the # test and the patterns' ^ see the first real character.
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << line.trimmed();
    const auto isCode = [](const QString& line) {
        return !line.isEmpty() && !line.startsWith(QLatin1Char('#'));
    };
    // Any code line naming both PATH and /usr/bin counts as the added line, fixLine's among them.
    const auto adds = [&](const QString& line) {
        return isCode(line) && line.contains(QLatin1String("PATH")) &&
               line.contains(QLatin1String("/usr/bin"));
    };
    const QString file = startupFile(shell);
    // Only the first such line is judged.
    const auto added = std::find_if(lines.begin(), lines.end(), adds);
    if (added == lines.end())
        return tr("The login shell still can't find sh: %1 has no line that adds /usr/bin and "
                  "/bin to the PATH. Add it below the line that sets PATH and above the line "
                  "that returns for non-interactive shells, then check again.")
            .arg(file);
    // A return anywhere above the added line means the non-interactive shell leaves before
    // reaching it.
    for (auto line = lines.begin(); line != added; ++line)
        if (isCode(*line) && returns.match(*line).hasMatch())
            return tr("The login shell still can't find sh: in %1 the line that adds /usr/bin and "
                      "/bin stands below “%2”, which returns for the non-interactive shell that "
                      "ssh runs, so it never runs. Move it above that line and below the line "
                      "that sets PATH, then check again.")
                .arg(file, *line);
    // Lines after the first return below the added line never run either, so only those before
    // that return can undo the addition.
    for (auto line = added + 1; line != lines.end(); ++line) {
        if (isCode(*line) && returns.match(*line).hasMatch())
            break;
        // A line that itself adds /usr/bin is not blamed, such as a second copy of the fix;
        // "export PATH=$HOME/bin" below the added line is.
        if (isCode(*line) && !adds(*line) && setsPath.match(*line).hasMatch())
            return tr("The login shell still can't find sh: in %1 the line that adds /usr/bin and "
                      "/bin stands above “%2”, which sets PATH again and undoes it. Move it below "
                      "that line, then check again.")
                .arg(file, *line);
    }
    return QString();
}

QString ShellPathProblem::fixLine(Shell shell) {
    switch (shell) {
        case Shell::Bash:
        case Shell::Zsh:
            // The folders go after $PATH, so the entries the file already set keep their
            // precedence.
            return QStringLiteral("export PATH=\"$PATH:/usr/bin:/bin\"");
        case Shell::Fish:
            return QStringLiteral("set -gx PATH $PATH /usr/bin /bin");
        case Shell::Csh:
            return QStringLiteral("setenv PATH \"${PATH}:/usr/bin:/bin\"");
        case Shell::Other:
            break;
    }
    return QString();
}

QString ShellPathProblem::advice(Shell shell) {
    const QString line = fixLine(shell);
    // A shell without a fix line gets the explanation alone, with no trailing line break.
    return explanation(shell) + (line.isEmpty() ? QString() : QLatin1Char('\n') + line);
}
