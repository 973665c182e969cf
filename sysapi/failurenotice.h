#pragma once
// A failure that lasts, told once: a retry that fails for the same cause says nothing more, a
// new cause is told, and a success ends it, so the next failure is told again. The owner
// serialises its calls.

#include <QString>

namespace sysapi {

class FailureNotice {
public:
    // Warns with cause unless it is the failure told last. True when it warned.
    bool tell(const QString& cause);
    // The failure is over.
    void clear() { m_told.clear(); }

private:
    QString m_told;
};

} // namespace sysapi
