#include "Views/Diff/DiffFileMenu.hpp"

#include "Model/Hosts/ShellEscape.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Diff/DiffWorkspace.hpp"

DiffFileMenu::DiffFileMenu(const DiffFile& file, const QString& root, bool isLocal,
                           DiffWorkspace& workspace, QWidget* parent)
    : QMenu(parent) {
    const QString path = joinedPath(root, file.path);
    if (isLocal && file.change != DiffFile::Change::Deleted) {
        addAction(tr("Open"), this, [&workspace, path] { workspace.open(path); });
        addAction(tr("Show in File Manager"), this, [&workspace, path] { workspace.reveal(path); });
        addSeparator();
    }
    // A path holding a line feed or another control, pasted into a shell, would run what follows
    // it: such a path is copied quoted, as one word.
    const QString copied = PrintableName::hasMarks(path) ? ShellEscape::path(path) : path;
    addAction(tr("Copy Path"), this, [&workspace, copied] { workspace.copyText(copied); });
}

QString DiffFileMenu::joinedPath(const QString& root, const QString& path) {
    QString left = root;
    while (left.endsWith(u'/') && left.size() > 1)
        left.chop(1);
    QString right = path;
    while (right.startsWith(u'/'))
        right.remove(0, 1);
    if (left.isEmpty())
        return right;
    return left.endsWith(u'/') ? left + right : left + u'/' + right;
}
