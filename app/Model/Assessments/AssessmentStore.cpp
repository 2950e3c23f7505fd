/*
 * Keeps one phase per key in a hash. Each phase moves from loading to done or failed when the
 * given work reports its outcome, and every real change emits phaseChanged with the key. Keys are
 * plain concatenations: path "a" with fingerprint "b" gives "file|a|b".
 */
#include "Model/Assessments/AssessmentStore.hpp"

#include <QPointer>

QString AssessmentStore::fileKey(const QString& path, const QString& fingerprint) {
    return QStringLiteral("file|") + path + QLatin1Char('|') + fingerprint;
}

QString AssessmentStore::overviewKey(const QStringList& fingerprints) {
    // Fingerprints are joined with no separator: ["ab", "c"] gives "overview|abc".
    return QStringLiteral("overview|") + fingerprints.join(QString());
}

std::optional<AssessmentStore::Phase> AssessmentStore::phase(const QString& key) const {
    const auto it = m_phases.constFind(key);
    if (it == m_phases.cend())
        return std::nullopt;
    return *it;
}

void AssessmentStore::assess(const QString& key, Work work) {
    // Only a loading key drops the start; a done or failed key starts again.
    if (const auto current = phase(key); current && current->kind == Phase::Kind::Loading)
        return;
    setPhase(key, Phase::loading());
    // If the store is destroyed before the work answers, the outcome is ignored.
    QPointer<AssessmentStore> self(this);
    work([self, key](ChangeAssessor::Outcome outcome) {
        if (!self)
            return;
        if (auto* assessment = std::get_if<ChangeAssessment>(&outcome))
            self->setPhase(key, Phase::done(std::move(*assessment)));
        else
            self->setPhase(key, Phase::failed(std::get<LanguageModel::Failure>(outcome).message));
    });
}

void AssessmentStore::setPhase(const QString& key, const Phase& phase) {
    const auto it = m_phases.constFind(key);
    // An equal phase is not stored again, so an unchanged phase emits no signal.
    if (it != m_phases.cend() && *it == phase)
        return;
    m_phases.insert(key, phase);
    emit phaseChanged(key);
}
