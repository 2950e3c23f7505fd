/*
 * Maps tree-sitter capture names to syntax tokens by their first two dot-separated pieces, and
 * checks raw token values.
 */
#include "Model/Syntax/SyntaxToken.hpp"

#include <array>
#include <initializer_list>

namespace {

bool isOneOf(std::string_view piece, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (piece == name) {
            return true;
        }
    }
    return false;
}

// Splits off the first two non-empty pieces of a dotted name ("keyword..x" gives keyword, x).
std::array<std::string_view, 2> firstTwoPieces(std::string_view name) {
    std::array<std::string_view, 2> pieces;
    size_t found = 0;
    size_t start = 0;
    // start may equal the size so that the piece after the last dot is still read; a trailing dot
    // ends the loop with start past the size.
    while (found < pieces.size() && start <= name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string_view::npos) {
            dot = name.size();
        }
        // Empty pieces from doubled or leading dots are skipped; an empty name leaves both pieces
        // empty, which matches no token.
        if (dot > start) {
            pieces[found++] = name.substr(start, dot - start);
        }
        start = dot + 1;
    }
    return pieces;
}

}  // namespace

std::optional<SyntaxToken> syntaxTokenFromRaw(int raw) {
    // 1 to 7 are the enum's values, and 0 is the painter's "no token".
    if (raw < 1 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<SyntaxToken>(raw);
}

std::optional<SyntaxToken> syntaxTokenForCapture(std::string_view name) {
    const auto [first, second] = firstTwoPieces(name);
    if (isOneOf(first,
                {"keyword", "conditional", "repeat", "include", "exception", "storageclass"})) {
        return SyntaxToken::Keyword;
    }
    if (isOneOf(first, {"string", "character", "escape"})) {
        return SyntaxToken::String;
    }
    if (first == "comment") {
        return SyntaxToken::Comment;
    }
    if (isOneOf(first, {"number", "float", "boolean", "constant"})) {
        return SyntaxToken::Constant;
    }
    if (isOneOf(first, {"type", "constructor", "attribute", "tag", "module", "namespace"})) {
        return SyntaxToken::Type;
    }
    if (isOneOf(first, {"function", "method"})) {
        return SyntaxToken::Function;
    }
    // The first-piece checks run before these, so here the second piece decides:
    // "markup.heading.1" gives Heading.
    if ((first == "text" && second == "title") || (first == "markup" && second == "heading")) {
        return SyntaxToken::Heading;
    }
    if ((first == "text" && second == "literal") || (first == "markup" && second == "raw")) {
        return SyntaxToken::String;
    }
    return std::nullopt;
}
