// The symbols and logos the user chose for project folders, per host and folder, stored under
// "projectSymbols.v1"; logo images live in the app's ProjectLogos/ folder. Holds a reference to
// the defaults store, which must outlive it; GUI thread.
//
// For now it reads the stored choices (the icon picker that writes them comes later): an
// unreadable stored value, or one unreadable entry, counts as no choices at all.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

#include "Model/Icons/ProjectSymbol.hpp"

class DefaultsStore;

class ProjectSymbolStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "projectSymbols.v1";

    // `logoFolder` is the folder of the stored logo images.
    ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent = nullptr);

    const QString& logoFolder() const { return m_logoFolder; }

    // The choice for the folder `directory` (as given, not normalised) on the host `hostID`.
    std::optional<ProjectSymbol> symbol(const QString& hostID, const QString& directory) const;
    // The logo picture of that file in the logo folder; a missing or unreadable file is tried
    // again at the next call.
    std::optional<QImage> image(const QString& fileName);

  signals:
    void symbolsChanged();

  private:
    void load();

    DefaultsStore& m_defaults;
    QString m_logoFolder;
    QHash<QString, ProjectSymbol> m_symbols;
    QHash<QString, QImage> m_images;
};
