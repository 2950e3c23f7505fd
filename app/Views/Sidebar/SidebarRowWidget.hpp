// The base of the sidebar's row widgets: each shows one `SidebarTree::Row` and is refreshed in
// place when its row changes (`setRow` is called for a changed row only). Rows hold no state of
// their own; their buttons call the sidebar through `SidebarRowActions`. GUI thread.
#pragma once

#include <QIcon>
#include <QUuid>
#include <QWidget>

#include <functional>

#include "Model/Sidebar/SidebarTree.hpp"
#include "Model/Tasks/FinishRequest.hpp"

class AppModel;
class HostConnection;
class QLabel;

// What row buttons ask of the sidebar.
struct SidebarRowActions {
    std::function<void(const FinishRequest&)> finish;
    std::function<void(HostConnection*)> newSessionOn;
    std::function<void(const QUuid&, bool)> setExpanded;
    std::function<void(HostConnection*)> openDoctor;
};

class SidebarRowWidget : public QWidget {
    Q_OBJECT

  public:
    explicit SidebarRowWidget(QWidget* parent = nullptr);

    // Shows `row`.
    virtual void setRow(const SidebarTree::Row& row) = 0;
    // Whether the row is the selected one (its texts then take the selection's colours).
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Whether the row is the list's current one while the list has the focus (it then shows the
    // keyboard's place).
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    // Moves the row's content `steps` times 16 points to the trailing side.
    void setIndent(int steps);

  protected:
    // The selection's background and the keyboard's focus frame, behind the row's content.
    void paintEvent(QPaintEvent* event) override;
    // Called after the selection changed, to recolour texts.
    virtual void selectionChanged() {}
    // A label for a row: `font`, the secondary colour when `secondary`, elided by the caller.
    QLabel* makeLabel(const QFont& font, bool secondary);
    void colourLabel(QLabel* label, const QColor& colour);
    QColor textColour(bool secondary, qreal opacity = 1.0) const;
    // A symbol of the row (a button's, a mark's) in the secondary colour, or in the selection's
    // text colour on the selection (the secondary grey all but vanishes there).
    QIcon rowGlyph(const char* name) const;
    // The dot of uncommitted changes: orange, lightened on the selection until it stands out.
    QColor dirtyColour() const;

  private:
    bool m_selected = false;
    bool m_current = false;
    int m_baseLeft = -1;
};
