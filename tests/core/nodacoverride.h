#pragma once
// Makes file permissions count for this thread even when the tests run as root: drops the
// capabilities that bypass them from the effective set for the lifetime of the object.
// Without root there is nothing to drop and permissions count anyway.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class NoDacOverride {
public:
    NoDacOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        m_active = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~NoDacOverride()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    NoDacOverride(const NoDacOverride&) = delete;
    NoDacOverride& operator=(const NoDacOverride&) = delete;

private:
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
};
