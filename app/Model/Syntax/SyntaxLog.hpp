// The logging category of syntax highlighting and downloadable languages (pivra.syntax).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSyntax)
