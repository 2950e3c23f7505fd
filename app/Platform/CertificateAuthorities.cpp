/*
 * Builds a TLS configuration whose CA list adds the PEM certificates named by SSL_CERT_FILE and
 * SSL_CERT_DIR to those already trusted. It installs that configuration as Qt's default when
 * either variable is present. Each name that yields no certificate is logged and otherwise
 * ignored.
 */
#include "Platform/CertificateAuthorities.hpp"

#include <QDir>
#include <QSet>
#include <QSslCertificate>

#include "Platform/LogCategories.hpp"

namespace CertificateAuthorities {

QSslConfiguration withEnvironment(QSslConfiguration base, const QProcessEnvironment& environment) {
    QList<QSslCertificate> added;
    const QString file = environment.value(QStringLiteral("SSL_CERT_FILE"));
    if (!file.isEmpty()) {
        const auto found = QSslCertificate::fromPath(file, QSsl::Pem);
        if (found.isEmpty())
            qCWarning(lcApp) << "SSL_CERT_FILE names no certificate:" << file;
        added << found;
    }
    const QStringList folders =
        environment.value(QStringLiteral("SSL_CERT_DIR")).split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        qsizetype count = 0;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable)) {
            const auto found = QSslCertificate::fromPath(dir.filePath(name), QSsl::Pem);
            count += found.size();
            added << found;
        }
        if (count == 0)
            qCWarning(lcApp) << "SSL_CERT_DIR names a folder without certificates:" << folder;
    }
    // With nothing found, the base is returned untouched, which keeps Qt's on-demand loading of
    // the system store.
    if (added.isEmpty())
        return base;
    // Named outright: a list set by hand ends Qt's loading of the system's store on demand.
    QList<QSslCertificate> all;
    QSet<QSslCertificate> seen;
    // The order is base, then system, then environment, and each certificate is kept once: base A,
    // system A B and added B C give A B C.
    for (const auto& list :
         {base.caCertificates(), QSslConfiguration::systemCaCertificates(), added})
        for (const QSslCertificate& certificate : list)
            if (!seen.contains(certificate)) {
                seen.insert(certificate);
                all << certificate;
            }
    base.setCaCertificates(all);
    return base;
}

void applyEnvironment() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Presence is enough: a variable set to an empty value still goes through withEnvironment,
    // which then hands back the default unchanged.
    if (!environment.contains(QStringLiteral("SSL_CERT_FILE")) &&
        !environment.contains(QStringLiteral("SSL_CERT_DIR")))
        return;
    QSslConfiguration::setDefaultConfiguration(
        withEnvironment(QSslConfiguration::defaultConfiguration(), environment));
}

}  // namespace CertificateAuthorities
