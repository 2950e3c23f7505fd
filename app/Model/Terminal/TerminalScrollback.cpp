/*
 * Keeps encoded lines in a deque with a cap. New lines go on the back and the oldest leave from
 * the front, while `popNewest` takes from the back, so lines come back newest first. A limit of
 * zero or below becomes 0, and then nothing is kept.
 */
#include "Model/Terminal/TerminalScrollback.hpp"

void TerminalScrollback::setLimit(int limit) {
    m_limit = limit > 0 ? limit : 0;
    while (static_cast<int>(m_lines.size()) > m_limit)
        m_lines.pop_front();
    if (m_lines.empty())
        std::deque<std::string>().swap(m_lines);  // gives the blocks back
}

int TerminalScrollback::push(std::string line) {
    if (m_limit == 0)
        return 1;
    int dropped = 0;
    if (static_cast<int>(m_lines.size()) >= m_limit) {
        m_lines.pop_front();
        dropped = 1;
    }
    m_lines.push_back(std::move(line));
    return dropped;
}

bool TerminalScrollback::popNewest(std::string& line) {
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.back());
    m_lines.pop_back();
    return true;
}

void TerminalScrollback::clear() {
    std::deque<std::string>().swap(m_lines);
}

size_t TerminalScrollback::encodedBytes() const {
    size_t total = 0;
    for (const auto& line : m_lines)
        total += line.capacity() > 15 ? line.capacity() + 1 : 0;
    return total + m_lines.size() * sizeof(std::string);
}
