// One finding of the impact analysis: what kind it is (`id`, also the card's symbol), whether it
// deserves attention or is for information, its localised title and one-sentence detail, the
// title in English for the on-device model's prompts, and the paths that raised it (sorted by
// code point). Plain value; any thread.
#pragma once

#include <QString>
#include <QStringList>

struct ImpactSignal {
    enum class Level { Attention, Info };

    QString id;
    Level level = Level::Attention;
    QString title;
    QString promptTitle;
    QString detail;
    QStringList files;

    friend bool operator==(const ImpactSignal&, const ImpactSignal&) = default;
};
