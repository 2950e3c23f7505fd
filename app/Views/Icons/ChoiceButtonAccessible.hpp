// What assistive tools read of the icon picker's tiles and colour swatches: a radio button named
// by the symbol, logo or colour, checked while it is the chosen one. Its press and toggle actions
// choose it as a click does; Qt's own reading of a checkable button toggles its check mark only,
// which leaves the picker's choice as it was.
//
// GUI thread. Made by the factory for `SymbolButton`, `TintSwatch` and `LogoButton`.
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

class ChoiceButtonAccessible : public QAccessibleWidget {
  public:
    // The factory for `QAccessible::installFactory`.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    explicit ChoiceButtonAccessible(QAbstractButton* button);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    QAbstractButton* button() const;
};
