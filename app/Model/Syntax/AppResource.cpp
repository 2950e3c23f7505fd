/*
 * Returns the first existing file for name.extension, trying the app folder's resources before the
 * compiled-in copy.
 */
#include "Model/Syntax/AppResource.hpp"

#include "Platform/AppFolder.hpp"

#include <QCoreApplication>
#include <QFileInfo>

std::optional<QString> appResourcePath(const QString& name, const QString& extension) {
    const QString relative = name + u'.' + extension;
    QStringList candidates;
    // Without an application object, only the compiled-in resources are tried.
    if (QCoreApplication::instance() != nullptr) {
        candidates.append(AppFolder::current().resourcesPath() + u'/' + relative);
    }
    candidates.append(QStringLiteral(":/resources/") + relative);
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return std::nullopt;
}
