/*
 * Defines the lcSyntax logging category that the header declares.
 */
#include "Model/Syntax/SyntaxLog.hpp"

Q_LOGGING_CATEGORY(lcSyntax, "pivra.syntax")
