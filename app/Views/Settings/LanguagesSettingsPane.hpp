// The Languages pane of the settings window: the built-in languages by name, then one row per
// downloadable language of the store's catalog with its details, its last failure and the button
// that downloads, updates, retries or removes it. It follows the store's states as they change and
// keeps no state of its own. A self-contained widget: the settings window places it in its tab.
//
// GUI thread only.
#pragma once

#include "Model/Syntax/LanguageCatalog.hpp"

#include <QWidget>

class LanguageStore;

class LanguagesSettingsPane : public QWidget {
    Q_OBJECT

  public:
    explicit LanguagesSettingsPane(LanguageStore* store, QWidget* parent = nullptr);

    // The built-in languages' display names, in their order, joined by ", ".
    static QString builtInNames();
    // A row's details: the extensions with a dot, the file names, then " · " version " · " the
    // download size (".c .h Makefile · 0.20.8 · 1.2 MB").
    static QString details(const LanguageCatalog::Entry& entry);
};
