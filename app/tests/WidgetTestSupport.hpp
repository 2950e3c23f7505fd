// Lookups the widget tests share: controls by their accessible names (what screen readers and the
// UI tests read) and the texts a widget's labels show.
//
// Test thread only.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace widgettest {

// Whether `widget` goes by `name`: its accessible name, or its object name where it has no
// accessible name of its own or is a label (read by its text, which may be anything).
inline bool goesBy(const QWidget* widget, const QString& name) {
    const QString accessible = widget->accessibleName();
    return accessible == name || ((accessible.isEmpty() || qobject_cast<const QLabel*>(widget)) &&
                                  widget->objectName() == name);
}

// The first control below `root` of type T with this accessible name, or null.
template <class T = QWidget>
T* named(const QWidget* root, const QString& name) {
    for (T* widget : root->findChildren<T*>())
        if (goesBy(widget, name))
            return widget;
    return nullptr;
}

// Like `named`, among the controls that show when `root` does.
template <class T = QWidget>
T* shownNamed(const QWidget& root, const QString& name) {
    for (T* widget : root.findChildren<T*>())
        if (widget->isVisibleTo(&root) && goesBy(widget, name))
            return widget;
    return nullptr;
}

// The texts of the labels that show when `root` does, in order; empty labels left out.
inline QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

}  // namespace widgettest
