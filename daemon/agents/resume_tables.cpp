/*
 * Builds each agent's AgentArgTable once, as a function-local static over the constexpr arrays of
 * resume_tables, so a returned reference stays valid for the whole run. Codex and opencode have no
 * optional-value flags and get an empty span.
 */
#include "agents/resume_tables.hpp"

#include "agents/resume.hpp"

namespace pivrad {

using namespace resume_tables;

const AgentArgTable& claude_arg_table() {
    static const AgentArgTable table{kClaudeValueFlags, kClaudeMultiValueFlags,
                                     kClaudeOptionalValueFlags};
    return table;
}

const AgentArgTable& codex_arg_table() {
    static const AgentArgTable table{kCodexValueFlags, kCodexMultiValueFlags, {}};
    return table;
}

const AgentArgTable& gemini_arg_table() {
    static const AgentArgTable table{kGeminiValueFlags, kGeminiMultiValueFlags,
                                     kGeminiOptionalValueFlags};
    return table;
}

const AgentArgTable& opencode_arg_table() {
    static const AgentArgTable table{kOpenCodeValueFlags, kOpenCodeMultiValueFlags, {}};
    return table;
}

}  // namespace pivrad
