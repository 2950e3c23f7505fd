// The certificate authorities the app's TLS connections trust: the system's store, which Qt reads
// by itself, plus those named the way OpenSSL-based programs take them from the environment:
// SSL_CERT_FILE (a file of PEM certificates) and SSL_CERT_DIR (folders of them, separated by
// ":"). Debian's OpenSSL keeps its default folder, and with it the system's store, beside a file
// named there, so the system's authorities stay trusted either way. A name that holds no
// certificate adds nothing (and is logged).
//
// Call once at start, before the first connection; GUI thread.
#pragma once

#include <QProcessEnvironment>
#include <QSslConfiguration>

namespace CertificateAuthorities {

// `base` with the authorities that `environment` names added to its CA certificates.
QSslConfiguration withEnvironment(QSslConfiguration base, const QProcessEnvironment& environment);

// Makes the process's environment count for every later connection (the default configuration).
void applyEnvironment();

}  // namespace CertificateAuthorities
