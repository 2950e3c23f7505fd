// The symbol of an agent preset in its tint on a rounded square of the same tint, faint. The
// preset id picks the identity (any other id, or none, draws the generic command symbol). A plain
// drawing: it has no accessible name of its own. GUI thread.
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

class AgentGlyph : public QWidget {
    Q_OBJECT
  public:
    AgentGlyph(const std::optional<QString>& presetID, int size, QWidget* parent = nullptr);

    void setPresetID(const std::optional<QString>& presetID);
    const std::optional<QString>& presetID() const { return m_presetID; }

    // Draws the glyph of `presetID` into the square `bounds` for the light or dark appearance.
    static void paint(QPainter& painter, const QRectF& bounds,
                      const std::optional<QString>& presetID, bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<QString> m_presetID;
};
