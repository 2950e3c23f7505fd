/*
 * Builds the scrolling column and the titled sections that settings panes are made of.
 * scrollingPane returns the column layout that SettingsSection::add appends to, so a pane calls it
 * first. Each section is a form layout inside a group box, and its footer is a separate widget
 * below the box in the same column, which is why setVisible has to toggle both.
 */
#include "Views/ServerSetup/SettingsSection.hpp"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

SettingsSection SettingsSection::add(QVBoxLayout* pane, const QString& title,
                                     const QString& footer) {
    SettingsSection section;
    // The box and footer are parented to the widget that owns the pane layout, which is the scroll
    // content when the pane came from scrollingPane.
    QWidget* parent = pane->parentWidget();
    section.box = new QGroupBox(title, parent);
    section.rows = new QFormLayout(section.box);
    section.rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    section.rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    section.rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section.rows->setHorizontalSpacing(12);
    pane->addWidget(section.box);
    // An empty footer leaves section.footer null; setVisible checks for that.
    if (!footer.isEmpty()) {
        section.footer = secondaryText(footer, parent);
        section.footer->setTextFont(Theme::metadataFont());
        section.footer->setContentsMargins(4, 0, 4, 8);
        pane->addWidget(section.footer);
    }
    return section;
}

void SettingsSection::setVisible(bool visible) const {
    box->setVisible(visible);
    if (footer)
        footer->setVisible(visible);
}

void SettingsSection::addButton(QWidget* button) const {
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    // A layout added as a row spans both form columns, and the stretch keeps the button at its own
    // width on the leading side.
    rows->addRow(row);
}

QVBoxLayout* scrollingPane(QWidget* pane) {
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(pane);
    // A resizable widget takes the scroll area's width, so rows wrap to it instead of needing the
    // horizontal bar, which is switched off.
    scroll->setWidgetResizable(true);
    // Not a stop of its own: Tab goes through its controls, which are brought into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    scroll->setWidget(content);
    return column;
}
