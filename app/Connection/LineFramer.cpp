#include "Connection/LineFramer.hpp"

void LineFramer::append(const QByteArray& chunk,
                        const std::function<void(const QByteArray&)>& onLine) {
    if (chunk.isEmpty())
        return;
    // Only the new bytes can hold a newline: the buffer never keeps one.
    qsizetype from = m_buffer.size();
    m_buffer.append(chunk);
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', from);
        if (newline < 0)
            break;
        onLine(m_buffer.mid(start, newline - start));
        start = newline + 1;
        from = start;
    }
    m_buffer.remove(0, start);
}
