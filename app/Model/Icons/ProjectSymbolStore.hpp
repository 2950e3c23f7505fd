// The symbols and logos the user chose for project folders, one per host and folder, stored under
// "projectSymbols.v1" as one JSON object from "<host id>|<folder>" to a `ProjectSymbol`. It owns
// the logo files in the logo folder: each is written once under a fresh name and deleted when the
// last choice that names it goes. Holds a reference to the defaults store, which must outlive it;
// GUI thread.
//
// A stored choice this build cannot read (an unknown tint from a newer build, a logo file name not
// of the app's own form) is left out of `symbols` but kept as it is when the others are written
// back, and a logo file it names is never deleted; so a hand-edited store can never make the app
// open or delete a file outside the logo folder.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

#include "Model/Icons/ProjectSymbol.hpp"
#include "Platform/Result.hpp"

class DefaultsStore;

class ProjectSymbolStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "projectSymbols.v1";

    // `logoFolder` is the folder of the stored logo images; it is made when the first logo is.
    ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent = nullptr);

    const QString& logoFolder() const { return m_logoFolder; }

    // The choice for the folder `directory` (as given, not normalised) on the host `hostID`.
    std::optional<ProjectSymbol> symbol(const QString& hostID, const QString& directory) const;
    // Every readable choice by key.
    const QHash<QString, ProjectSymbol>& symbols() const { return m_symbols; }

    // Stores `choice` for the folder, or removes its entry when there is none; writes the stored
    // value every time, and deletes the logo file of the old entry unless another entry still
    // names it.
    void set(const std::optional<ProjectSymbol>& choice, const QString& hostID,
             const QString& directory);
    // Writes `png` as a new logo file and stores it as the folder's choice under the product
    // name `name`. On a failure nothing is stored and the error names the file or folder.
    Status setLogo(const QByteArray& png, const QString& name, const QString& hostID,
                   const QString& directory);

    // The logo picture of that file in the logo folder; a missing or unreadable file is tried
    // again at the next call, and a name not of the app's own form gives none.
    std::optional<QImage> image(const QString& fileName);

  signals:
    void symbolsChanged();

  private:
    void load();
    void save();
    bool isNamed(const QString& fileName) const;

    DefaultsStore& m_defaults;
    QString m_logoFolder;
    QHash<QString, ProjectSymbol> m_symbols;
    QJsonObject m_unreadable;  // stored entries this build cannot read, as they were
    QHash<QString, QImage> m_images;
    bool m_saving = false;
};
