#include "Model/Usage/AgentUsage.hpp"

AgentUsage AgentUsage::failure(const QString& problem) {
    AgentUsage usage;
    usage.problem = problem;
    return usage;
}

bool operator==(const AgentUsage& a, const AgentUsage& b) {
    return a.windows == b.windows && a.asOf == b.asOf && a.problem == b.problem &&
           a.denied == b.denied && a.throttled == b.throttled && a.retryAfter == b.retryAfter &&
           a.unauthorized == b.unauthorized;
}
