/*
 * Implements HostKeyTrust by running ssh, ssh-keyscan and ssh-keygen through ProcessRunner and
 * reading their text output. check resolves the alias with "ssh -G" into a Target and asks
 * ssh-keygen whether any existing known-hosts file lists the target's name. Only when none does is
 * the server scanned and its keys fingerprinted. trust connects once so ssh itself saves the key,
 * then reads the saved keys back and removes them again unless one matches a fingerprint the user
 * was shown.
 */
#include "Model/Hosts/HostKeyTrust.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "Connection/Host.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

namespace {

// status is the tool's exit status, or -1 when it could not be started.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// A tool that cannot be started reads as status -1 with "Couldn't run <path>." on standard error.
ToolRun run(const LinkTools& tools, const QString& path, const QStringList& arguments,
            std::optional<QByteArray> input = std::nullopt) {
    ProcessRequest request;
    request.program = path;
    request.arguments = arguments;
    request.environment = tools.environment;
    if (input)
        request.input = *input;
    // Every tool here answers in seconds; one whose server stopped answering is ended.
    request.timeoutMs = 60000;
    request.ownProcessGroup = true;
    auto result = ProcessRunner::run(request);
    if (!result) {
        qCInfo(lcHosts) << result.error().fullText();
        // The user sees only the short message; the detailed cause goes to the log.
        return {-1, {}, HostKeyTrust::tr("Couldn't run %1.").arg(path)};
    }
    return {result->status, result->standardOutput, result->standardError};
}

QStringList lines(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Lines starting with "#" (ssh-keygen -F prints its "found" headers that way) are skipped, and
// lines without a SHA256 field yield nothing.
QStringList fingerprintsOf(const QString& listing) {
    QStringList out;
    for (const QString& line : lines(listing)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (auto print = HostKeyTrust::fingerprint(line))
            out << *print;
    }
    return out;
}

// Files that do not exist are left out, so ssh-keygen is only pointed at files present now.
QStringList existingFiles(const HostKeyTrust::Target& target) {
    QStringList files;
    for (const QString& file : target.knownHostsFiles)
        if (QFileInfo::exists(file))
            files << file;
    return files;
}

QStringList knownKeysIn(const QString& file, const HostKeyTrust::Target& target,
                        const LinkTools& tools) {
    // -F looks up knownHostsName in the file and -l prints the fingerprints of the matches. A
    // failed run gives empty output and therefore no keys, the same as a name that is not listed.
    return fingerprintsOf(
        run(tools, tools.sshKeygenPath, {"-l", "-F", target.knownHostsName, "-f", file}).out);
}

QStringList knownKeys(const HostKeyTrust::Target& target, const LinkTools& tools) {
    QStringList keys;
    for (const QString& file : existingFiles(target))
        keys << knownKeysIn(file, target, tools);
    return keys;
}

ToolRun sshConfig(const QString& alias, const LinkTools& tools) {
    return run(tools, tools.sshPath, {"-G", "--", alias});
}

}  // namespace

// Reads "key value" lines. Leading blanks are skipped, the first occurrence of a key wins, and
// lines without a space after the key or with an empty value are ignored. Keys are matched in
// lower case, as ssh -G prints them.
HostKeyTrust::Target HostKeyTrust::target(const QString& sshConfig, const QString& alias,
                                          const QString& home) {
    QHash<QString, QString> entries;
    for (const QString& raw : lines(sshConfig)) {
        qsizetype start = 0;
        while (start < raw.size() && (raw[start] == ' ' || raw[start] == '\t'))
            ++start;
        const QString line = raw.mid(start);
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank <= 0)
            continue;
        const QString key = line.left(blank);
        const QString value = line.mid(blank + 1);
        if (value.isEmpty() || entries.contains(key))
            continue;
        entries.insert(key, value);
    }
    Target target;
    const QStringList atPieces = alias.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    // Without a hostname entry, the part after the last "@" of the alias is used, e.g. "me@box"
    // gives "box".
    target.host = entries.value("hostname", atPieces.isEmpty() ? alias : atPieces.last());
    bool numeric = false;
    const int port = entries.value("port").toInt(&numeric, 10);
    // A missing or non-numeric port falls back to 22.
    target.port = numeric ? port : 22;
    // ssh saves and looks up a key under its HostKeyAlias exactly as written, whatever the port;
    // only the host name gets the port in brackets.
    const QString keyAlias = entries.value("hostkeyalias");
    if (!keyAlias.isEmpty())
        target.knownHostsName = keyAlias;
    else if (target.port == 22)
        target.knownHostsName = target.host;
    else
        target.knownHostsName = QStringLiteral("[%1]:%2").arg(target.host).arg(target.port);
    const QString files = entries.value("userknownhostsfile", "~/.ssh/known_hosts");
    // UserKnownHostsFile may list several files, split here on spaces. A leading "~" becomes home,
    // e.g. "~/.ssh/known_hosts" with home /home/u gives /home/u/.ssh/known_hosts.
    for (QString file : files.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (file.startsWith(QLatin1Char('~')))
            file = home + file.mid(1);
        target.knownHostsFiles << file;
    }
    return target;
}

// Handles both ssh-keygen shapes. "256 SHA256:abc me@box (ED25519)" gives "SHA256:abc (ED25519)".
// Without a parenthesised last field the word before the hash becomes the label, so "[box]:2222
// ED25519 SHA256:abc" gives "SHA256:abc (ED25519)". A lone "SHA256:abc" stays as it is.
std::optional<QString> HostKeyTrust::fingerprint(const QString& line) {
    const QStringList pieces = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    const auto sha = std::find_if(pieces.begin(), pieces.end(),
                                  [](const QString& p) { return p.startsWith("SHA256:"); });
    if (sha == pieces.end())
        return std::nullopt;
    if (pieces.last().startsWith(QLatin1Char('(')))
        return *sha + " (" + pieces.last().mid(1).chopped(1) + ")";
    if (sha == pieces.begin())
        return *sha;
    return *sha + " (" + *(sha - 1) + ")";
}

bool HostKeyTrust::isHostKeyProblem(const QString& text) {
    return text.contains("Host key verification failed") ||
           text.contains("REMOTE HOST IDENTIFICATION HAS CHANGED");
}

HostKeyTrust::Check HostKeyTrust::check(const QString& alias, const LinkTools& tools) {
    // The alias is checked before any tool receives it.
    if (!Host::isValidSshAlias(alias))
        return Check::failed(LinkError::badAlias(alias).description());
    const ToolRun config = sshConfig(alias, tools);
    if (config.status != 0)
        return Check::failed(config.err.trimmed());
    const Target where = target(config.out, alias, QDir::homePath());
    QStringList listingFiles;
    for (const QString& file : existingFiles(where))
        if (!knownKeysIn(file, where, tools).isEmpty())
            listingFiles << file;
    // A listed name ends the check here, so a known server is not contacted at all.
    if (!listingFiles.isEmpty())
        return Check::changed(where.knownHostsName, listingFiles);

    // -T 5 limits ssh-keyscan's wait to 5 seconds. Host and port come from ssh's resolved
    // configuration, not from the alias text.
    const ToolRun scan = run(tools, tools.sshKeyscanPath,
                             {"-T", "5", "-p", QString::number(where.port), "--", where.host});
    QStringList keys;
    for (const QString& line : lines(scan.out))
        if (!line.startsWith(QLatin1Char('#')))
            keys << line;
    // An empty scan and a failed scan both read as no answer.
    if (keys.isEmpty())
        return Check::failed(tr("%1 didn't answer on port %2.").arg(where.host).arg(where.port));
    const ToolRun listing =
        run(tools, tools.sshKeygenPath, {"-l", "-f", "-"}, (keys.join('\n') + '\n').toUtf8());
    return Check::unknown(fingerprintsOf(listing.out));
}

Status HostKeyTrust::trust(const QString& alias, const QStringList& fingerprints,
                           const LinkTools& tools) {
    if (!Host::isValidSshAlias(alias))
        return Error(LinkError::badAlias(alias).description());
    // The one connection that may save a key: accept-new saves an unknown key and refuses a
    // changed one, and nothing is forwarded to a server that is not trusted yet.
    run(tools, tools.sshPath,
        {"-T",
         "-o",
         "BatchMode=yes",
         "-o",
         "StrictHostKeyChecking=accept-new",
         "-o",
         "ConnectTimeout=10",
         "-o",
         "ServerAliveInterval=15",
         "-o",
         "ServerAliveCountMax=3",
         "-o",
         "ClearAllForwardings=yes",
         "-o",
         "ForwardAgent=no",
         "-o",
         "ForwardX11=no",
         "-o",
         "PermitLocalCommand=no",
         "--",
         alias,
         "exit"});
    // The ssh run's own result is not read. Whether a key was saved is judged only by reading the
    // known-hosts files afterwards, using the configuration resolved again here.
    const Target where = target(sshConfig(alias, tools).out, alias, QDir::homePath());
    const QStringList saved = knownKeys(where, tools);
    if (saved.isEmpty())
        return Error(tr("ssh didn't save the server's key."));
    // Any one saved key matching is enough. The comparison is on the whole "SHA256:... (TYPE)"
    // string, so the type label must match as well.
    for (const QString& print : saved)
        if (fingerprints.contains(print))
            return {};

    const QStringList files = existingFiles(where);
    // ssh-keygen -R removes every entry under knownHostsName from each existing file, not only the
    // one just saved.
    for (const QString& file : files)
        run(tools, tools.sshKeygenPath, {"-R", where.knownHostsName, "-f", file});
    // The files are read again to confirm that the removal took effect.
    if (!knownKeys(where, tools).isEmpty()) {
        qCWarning(lcHosts) << "a rejected key of" << where.knownHostsName << "is still listed";
        return Error(tr("The server showed a different key while connecting, and it could not be "
                        "removed from %1.")
                         .arg(files.join(", ")));
    }
    return Error(tr("The server showed a different key while connecting. Nothing was trusted."));
}

QFuture<HostKeyTrust::Check> HostKeyTrust::checkAsync(const QString& alias,
                                                      const LinkTools& tools) {
    // The lambda holds its own copies of alias and tools, so the worker thread does not depend on
    // the caller's objects.
    return QtConcurrent::run([alias, tools] { return check(alias, tools); });
}

QFuture<Status> HostKeyTrust::trustAsync(const QString& alias, const QStringList& fingerprints,
                                         const LinkTools& tools) {
    return QtConcurrent::run(
        [alias, fingerprints, tools] { return trust(alias, fingerprints, tools); });
}
