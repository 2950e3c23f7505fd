// The symbols and logos the user chose for project folders, per host and folder, stored under
// "projectSymbols.v1"; logo images live in the app's ProjectLogos/ folder. Holds a reference to
// the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QObject>
#include <QString>

class DefaultsStore;

class ProjectSymbolStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "projectSymbols.v1";

    // `logoFolder` is the folder of the stored logo images.
    ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent = nullptr);

    const QString& logoFolder() const { return m_logoFolder; }

  private:
    DefaultsStore& m_defaults;
    QString m_logoFolder;
};
