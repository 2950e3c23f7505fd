// A label of plain text (never read as rich text: its texts come from the model, files and
// daemons) in one of the text tones of the views: primary, secondary or tertiary (notes). Wraps
// its lines; selectable when asked. Follows the appearance. GUI thread.
#pragma once

#include <QLabel>

class ToneLabel : public QLabel {
    Q_OBJECT
  public:
    enum class Tone { Primary, Secondary, Tertiary };
    enum class Selection { None, Selectable };

    ToneLabel(const QString& text, Tone tone, const QFont& font,
              Selection selection = Selection::None, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    // The colour of `tone` in the appearance of `palette`.
    static QColor color(Tone tone, const QPalette& palette);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyTone();

    Tone m_tone;
    bool m_applying = false;
};
