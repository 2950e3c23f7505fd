// The 44-pixel preview at the top of the icon picker: an empty rounded frame while nothing is
// chosen, else the chosen symbol in its tint, the chosen web logo, or the folder's saved logo.
// A drawing without an accessible name of its own. GUI thread.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "Model/Icons/ProjectSymbol.hpp"

class ProjectSymbolStore;

class IconPreview : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSide = 44;

    // `symbols` draws a saved logo; it must outlive the preview.
    explicit IconPreview(ProjectSymbolStore& symbols, QWidget* parent = nullptr);

    void showNothing();
    // A symbol choice, or a saved choice (drawn from the store: a logo entry shows its file).
    void showSymbol(const ProjectSymbol& symbol);
    // A web logo not yet saved; none when its PNG does not decode.
    void showLogo(const std::optional<QImage>& image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    enum class Kind { Nothing, Symbol, Logo };

    ProjectSymbolStore& m_symbols;
    Kind m_kind = Kind::Nothing;
    ProjectSymbol m_symbol;
    std::optional<QImage> m_logo;
};
