// The risk assessments the user asked for, per key, kept in memory for the app's life: whether
// one is running, has failed (with its message) or is done. A key names what was assessed and its
// content ("file|<path>|<fingerprint>", "overview|<fingerprints>"), so a changed file gets a new
// key and an unchanged one finds its earlier result.
//
// One assessment runs per key at a time: a start for a key that is loading is dropped. Every
// start ends in done or failed (the work's answer always comes: the model's calls time out), so a
// key never stays loading. GUI thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "Model/Assessments/ChangeAssessor.hpp"

class AssessmentStore : public QObject {
    Q_OBJECT
  public:
    struct Phase {
        enum class Kind { Loading, Done, Failed };
        Kind kind = Kind::Loading;
        ChangeAssessment assessment;  // Done
        QString message;              // Failed

        static Phase loading() { return {}; }
        static Phase done(ChangeAssessment assessment) {
            return {Kind::Done, std::move(assessment), {}};
        }
        static Phase failed(QString message) { return {Kind::Failed, {}, std::move(message)}; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };
    // Runs an assessment and reports its outcome once, from the event loop.
    using Work = std::function<void(ChangeAssessor::Done)>;

    explicit AssessmentStore(QObject* parent = nullptr) : QObject(parent) {}

    // The key of one changed file: its path and the review fingerprint of its patch and counts.
    static QString fileKey(const QString& path, const QString& fingerprint);
    // The key of a whole change: the fingerprints of all its files, in diff order.
    static QString overviewKey(const QStringList& fingerprints);

    std::optional<Phase> phase(const QString& key) const;
    // Starts `work` for `key` unless an assessment of the key is loading.
    void assess(const QString& key, Work work);

  signals:
    void phaseChanged(const QString& key);

  private:
    void setPhase(const QString& key, const Phase& phase);

    QHash<QString, Phase> m_phases;
};
